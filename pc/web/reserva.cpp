// The page's operator new: malloc, and std::bad_alloc when it has no room. No program sets a
// new handler, and the standard one calls its handler through a pointer, which asyncify must
// take to reach any function of its type, the programs' that wait among them; this one calls
// none, so an allocation never waits and the functions that allocate need no instrumentation.
#include <cstdlib>
#include <new>

void* operator new(std::size_t n) {
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
