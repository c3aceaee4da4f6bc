// How long a key takes to show: starts a program in a window, presses a key through XTEST at
// random moments and times each press until the window's pixels change, as a player's eye
// would see it on an X display.
//   latencia_teclas [--veces N] -- PROGRAM ARGS...
// Prints "min MIN median MEDIAN max MAX" in milliseconds, and how many presses showed nothing.
// The presses alternate Right and Left, so that a sprite that follows them stays in the window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using reloj = std::chrono::steady_clock;

double milisegundos(reloj::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

[[noreturn]] void falla(const std::string& texto) {
    std::fprintf(stderr, "latencia_teclas: %s\n", texto.c_str());
    std::exit(1);
}

// The top-level window whose _NET_WM_PID is `pid`, or 0.
Window busca_ventana(Display* d, Window w, pid_t pid, Atom atomo_pid) {
    Atom tipo;
    int formato;
    unsigned long n, resto;
    unsigned char* datos = nullptr;
    if (XGetWindowProperty(d, w, atomo_pid, 0, 1, False, XA_CARDINAL, &tipo, &formato, &n, &resto,
                           &datos) == Success &&
        datos) {
        bool es = n == 1 && pid_t(*reinterpret_cast<unsigned long*>(datos)) == pid;
        XFree(datos);
        XWindowAttributes a;
        if (es && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return w;
    }
    Window raiz, padre, *hijos = nullptr;
    unsigned int nh = 0;
    Window hallada = 0;
    if (XQueryTree(d, w, &raiz, &padre, &hijos, &nh)) {
        for (unsigned int i = 0; i < nh && !hallada; ++i)
            hallada = busca_ventana(d, hijos[i], pid, atomo_pid);
        if (hijos) XFree(hijos);
    }
    return hallada;
}

// The window's pixels, read through shared memory so that a look costs a copy, not a trip
// through the socket.
class imagen_ventana {
  public:
    imagen_ventana(Display* d, Window w) : d_(d), w_(w) {
        XWindowAttributes a;
        XGetWindowAttributes(d, w, &a);
        imagen_ = XShmCreateImage(d, a.visual, unsigned(a.depth), ZPixmap, nullptr, &shm_,
                                  unsigned(a.width), unsigned(a.height));
        if (!imagen_) falla("no shared-memory image");
        size_t bytes = size_t(imagen_->bytes_per_line) * size_t(imagen_->height);
        shm_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (shm_.shmid < 0) falla("no shared memory");
        shm_.shmaddr = imagen_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        XShmAttach(d, &shm_);
        XSync(d, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        anterior_.resize(bytes);
    }
    ~imagen_ventana() {
        XShmDetach(d_, &shm_);
        XDestroyImage(imagen_);
        shmdt(shm_.shmaddr);
    }
    imagen_ventana(const imagen_ventana&) = delete;
    imagen_ventana& operator=(const imagen_ventana&) = delete;

    // Takes the pixels as they are now, to compare later looks with.
    void guarda() {
        lee();
        std::memcpy(anterior_.data(), imagen_->data, anterior_.size());
    }
    // Whether the pixels differ from those kept.
    bool cambiada() {
        lee();
        return std::memcmp(anterior_.data(), imagen_->data, anterior_.size()) != 0;
    }

  private:
    void lee() {
        if (!XShmGetImage(d_, w_, imagen_, 0, 0, AllPlanes)) falla("the window went away");
    }
    Display* d_;
    Window w_;
    XShmSegmentInfo shm_{};
    XImage* imagen_ = nullptr;
    std::vector<char> anterior_;
};

}  // namespace

int main(int argc, char** argv) {
    int veces = 40;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--veces") == 0 && i + 1 < argc)
            veces = std::max(1, std::atoi(argv[++i]));
        else
            falla(std::string("unknown option ") + argv[i]);
    }
    if (i + 1 >= argc) falla("usage: latencia_teclas [--veces N] -- PROGRAM ARGS...");
    char** orden = argv + i + 1;

    Display* d = XOpenDisplay(nullptr);
    if (!d) falla("no X display");
    int ev, er, may, men;
    if (!XTestQueryExtension(d, &ev, &er, &may, &men)) falla("the X server has no XTEST");
    if (!XShmQueryExtension(d)) falla("the X server has no MIT-SHM");

    pid_t hijo = fork();
    if (hijo == 0) {
        execvp(orden[0], orden);
        _exit(127);
    }
    Atom atomo_pid = XInternAtom(d, "_NET_WM_PID", False);
    Window w = 0;
    for (auto limite = reloj::now() + std::chrono::seconds(20); !w && reloj::now() < limite;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        w = busca_ventana(d, DefaultRootWindow(d), hijo, atomo_pid);
    }
    if (!w) {
        kill(hijo, SIGTERM);
        falla("the program's window did not show");
    }
    // Its first pictures drawn, and the keys going to it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XSync(d, False);

    std::vector<double> tiempos;
    int sin_cambio = 0;
    {
        imagen_ventana imagen(d, w);
        const KeyCode teclas[2] = {XKeysymToKeycode(d, XK_Right), XKeysymToKeycode(d, XK_Left)};
        std::mt19937 azar(12345);
        std::uniform_int_distribution<int> pausa(60, 140);
        for (int vez = 0; vez < veces; ++vez) {
            // The window still, then one press at a moment unrelated to its refreshes.
            imagen.guarda();
            std::this_thread::sleep_for(std::chrono::milliseconds(pausa(azar)));
            if (imagen.cambiada()) {
                --vez;  // something else moved: look again
                continue;
            }
            KeyCode k = teclas[vez % 2];
            XTestFakeKeyEvent(d, k, True, 0);
            XFlush(d);
            auto inicio = reloj::now();
            bool visto = false;
            while (reloj::now() - inicio < std::chrono::milliseconds(500)) {
                if (imagen.cambiada()) {
                    tiempos.push_back(milisegundos(reloj::now() - inicio));
                    visto = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            if (!visto) ++sin_cambio;
            XTestFakeKeyEvent(d, k, False, 0);
            XFlush(d);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    kill(hijo, SIGTERM);
    waitpid(hijo, nullptr, 0);
    XCloseDisplay(d);
    if (tiempos.empty()) falla("no press showed in the window");
    std::sort(tiempos.begin(), tiempos.end());
    std::printf("min %.2f median %.2f max %.2f unseen %d\n", tiempos.front(),
                tiempos[tiempos.size() / 2], tiempos.back(), sin_cambio);
    return 0;
}
