// For the page's module, which holds the three programs, each inside a namespace of its own
// (pc/web/modulo.cmake wraps every file of a program in it and includes this there first): the
// static data a program registers are kept aside, so that only those of the program that runs
// are placed in the machine's data segment, in the order its own build places them. Its
// pc::registra_estatico hides the machine's; every other name of pc is the machine's.
namespace pc {
using namespace ::pc;

inline std::vector<std::pair<void*, uint32_t>>& estaticos() {
    static std::vector<std::pair<void*, uint32_t>> lista;
    return lista;
}
inline void registra_estatico(void* puntero, uint32_t tamano) {
    estaticos().push_back({puntero, tamano});
}

}  // namespace pc
