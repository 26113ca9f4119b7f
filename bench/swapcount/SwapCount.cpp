/* Counts the frames a program puts on an X display: loaded with LD_PRELOAD,
 * it counts the image puts of software OpenGL (one a buffer swap) into the
 * first 8 bytes of the file named by QV_SWAP_COUNT_FILE. */
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

volatile uint64_t* counter() {
    static volatile uint64_t* mapped;
    static bool tried;
    if (!tried) {
        tried = true;
        const char* path = getenv("QV_SWAP_COUNT_FILE");
        const int fd = path ? open(path, O_RDWR) : -1;
        if (fd >= 0) {
            void* p = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            mapped = p == MAP_FAILED ? nullptr : static_cast<volatile uint64_t*>(p);
            close(fd);
        }
    }
    return mapped;
}

void count() {
    volatile uint64_t* c = counter();
    if (c) {
        __atomic_add_fetch(c, 1, __ATOMIC_RELAXED);
    }
}

}  // namespace

extern "C" Bool XShmPutImage(Display* d, Drawable w, GC gc, XImage* image, int sx, int sy, int dx,
                             int dy, unsigned int width, unsigned int height, Bool send) {
    static Bool (*real)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int,
                        unsigned int, Bool);
    if (!real) {
        real = reinterpret_cast<decltype(real)>(dlsym(RTLD_NEXT, "XShmPutImage"));
    }
    count();
    return real(d, w, gc, image, sx, sy, dx, dy, width, height, send);
}

extern "C" int XPutImage(Display* d, Drawable w, GC gc, XImage* image, int sx, int sy, int dx,
                         int dy, unsigned int width, unsigned int height) {
    static int (*real)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int,
                       unsigned int);
    if (!real) {
        real = reinterpret_cast<decltype(real)>(dlsym(RTLD_NEXT, "XPutImage"));
    }
    count();
    return real(d, w, gc, image, sx, sy, dx, dy, width, height);
}
