// alloc_count: an LD_PRELOAD library that counts the process's calls to the C allocator (malloc, calloc,
// realloc, and the aligned ones: posix_memalign, aligned_alloc, memalign; operator new goes through these) and,
// at exit, writes them to the file named by $THWACKERY_ALLOC_COUNT_FILE as "total game sdl driver other" (the
// origins below; 0 unless stacks are traced). bench/process_figures.py uses it for the window's allocations a
// frame.
//
// With $THWACKERY_ALLOC_COUNT_STACKS set to a file name it also says who allocated. Each call's stack (return
// addresses, innermost first) is walked at the call, and the call goes to one origin by its innermost frame that
// lies in a deciding module:
//   game    the program itself (libstdc++ or libc called on its behalf are passed over to reach it)
//   sdl     libSDL2
//   driver  the GL stack: libGLESv2, libEGL, libGLdispatch, Mesa (libgallium, *_dri.so, libglapi, libLLVM...)
// libc, libstdc++, libgcc, libm, the loader, X11/xcb, this library and code in no module (JIT code) decide
// nothing, so an allocation by libX11 counts for SDL when SDL polled events and for the driver when Mesa
// swapped buffers. A stack with no deciding frame counts as "other". Modules are looked up when the call is
// made (the GL driver is unloaded before exit). The stacks file gets one line per call site: its count, its
// count within the window (below), its origin, then module+offset of the deciding frame and of a few frames
// outside it (addr2line -f -C -e module offset names them; "program" is the game).
//
// A window of frames: the program may call thwackery_alloc_count_mark() (found with dlsym, so it runs without
// this library too) once where its measured frames begin and once where they end; the calls in between are
// counted apart and the count file gets a second line "window total game sdl driver other". The desktop back
// end marks the frames THWACKERY_MEASURE_FRAMES names.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <stdatomic.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* p, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);
extern void __libc_free(void* p);

enum Origin { kGame, kSdl, kDriver, kOther, kOrigins, kPassOver = kOrigins };
static const char* const kOriginNames[kOrigins] = {"game", "sdl", "driver", "other"};

// Loaded modules: each loaded segment's address range, its module's name and origin. Rebuilt when an address
// falls outside them and the loader's count of loads and unloads has moved.
enum { kMaxSegments = 2048, kMaxModules = 512, kNameLength = 160 };
struct Segment {
    uintptr_t start, end;
    int module;
};
struct Module {
    char name[kNameLength];
    uintptr_t base;
    enum Origin origin;
};
static struct Segment segments[kMaxSegments];
static struct Module modules[kMaxModules];
static int segmentCount, moduleCount;
static unsigned long long loaderGeneration = ~0ull;

// Call sites: the deciding frame and a few frames outside it, as module + offset.
enum { kWalk = 32, kSite = 6, kSlots = 1 << 16 };
struct Frame {
    int module;  // -1: in no module
    uintptr_t offset;
};
struct Site {
    struct Frame frames[kSite];
    int depth;
    enum Origin origin;
    unsigned long count, windowCount;
};
static struct Site sites[kSlots];  // open addressing on a hash of the frames
static unsigned long unplaced;     // calls that found the site table full

static atomic_ulong calls, windowCalls;
static atomic_ulong byOrigin[kOrigins], windowByOrigin[kOrigins];
static atomic_int window;  // 0 before the program's first mark, 1 between its marks, 2 after the second
static int tracing;  // $THWACKERY_ALLOC_COUNT_STACKS given and backtrace() ready
static atomic_flag lock = ATOMIC_FLAG_INIT;
static __thread int inside;  // this thread is already in the hook (the unwinder may allocate)

static enum Origin ModuleOrigin(const char* path) {
    if (!path || !*path) return kGame;  // the loader names the program itself ""
    const char* base = strrchr(path, '/');
    base = base ? base + 1 : path;
    static const char* const passOver[] = {"libc.so", "libstdc++", "libgcc_s", "libm.so", "ld-linux", "linux-vdso",
                                           "libthwackery_alloc_count", "libX11", "libxcb", "libXext", "libXau",
                                           "libXdmcp", "libXrender", "libXfixes", "libXi", "libXcursor",
                                           "libXrandr", "libXss", "libXxf86vm", "libpthread", "libdl.so", "libz.so",
                                           "libexpat", "libffi", "libbsd", "libmd.so"};
    for (size_t i = 0; i < sizeof passOver / sizeof *passOver; ++i)
        if (strncmp(base, passOver[i], strlen(passOver[i])) == 0) return kPassOver;
    if (strncmp(base, "libSDL2", 7) == 0) return kSdl;
    static const char* const driver[] = {"libGLESv2", "libEGL", "libGLdispatch", "libGLX", "libGL.so", "libgallium",
                                         "libglapi", "libLLVM", "libgbm", "libdrm", "libwayland", "libvulkan",
                                         "libxshmfence", "libsensors", "libelf", "libzstd", "libedit", "libtinfo"};
    for (size_t i = 0; i < sizeof driver / sizeof *driver; ++i)
        if (strncmp(base, driver[i], strlen(driver[i])) == 0) return kDriver;
    if (strstr(base, "_dri.so") || strstr(base, "mesa")) return kDriver;
    return kOther;
}

static int Generation(struct dl_phdr_info* info, size_t size, void* out) {
    (void)size;
    *(unsigned long long*)out = info->dlpi_adds * 1000003ull + info->dlpi_subs;
    return 1;  // the first object is enough
}

static int AddModule(struct dl_phdr_info* info, size_t size, void* unused) {
    (void)size;
    (void)unused;
    if (moduleCount == kMaxModules) return 1;
    struct Module* m = &modules[moduleCount];
    snprintf(m->name, sizeof m->name, "%s", info->dlpi_name);
    m->base = info->dlpi_addr;
    m->origin = ModuleOrigin(info->dlpi_name);
    for (int i = 0; i < info->dlpi_phnum && segmentCount < kMaxSegments; ++i) {
        const ElfW(Phdr)* ph = &info->dlpi_phdr[i];
        if (ph->p_type != PT_LOAD) continue;
        segments[segmentCount++] = (struct Segment){info->dlpi_addr + ph->p_vaddr,
                                                    info->dlpi_addr + ph->p_vaddr + ph->p_memsz, moduleCount};
    }
    ++moduleCount;
    return 0;
}

// The module holding an address, or -1. Called with the lock held.
static int FindModule(uintptr_t address) {
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < segmentCount; ++i)
            if (address >= segments[i].start && address < segments[i].end) return segments[i].module;
        unsigned long long generation = 0;
        dl_iterate_phdr(Generation, &generation);
        if (generation == loaderGeneration) return -1;
        loaderGeneration = generation;
        segmentCount = moduleCount = 0;
        dl_iterate_phdr(AddModule, NULL);
    }
    return -1;
}

static uint64_t Hash(const struct Frame* frames, int depth) {
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) h = (h ^ ((uint64_t)frames[i].module << 48 ^ frames[i].offset)) * 1099511628211ull;
    return h;
}

static void Place(const struct Frame* frames, int depth, enum Origin origin, int inWindow) {
    const uint64_t h = Hash(frames, depth);
    for (unsigned probe = 0; probe < kSlots; ++probe) {
        struct Site* s = &sites[(h + probe) & (kSlots - 1)];
        if (s->count == 0) {
            memcpy(s->frames, frames, sizeof *frames * (size_t)depth);
            s->depth = depth;
            s->origin = origin;
        } else if (s->depth != depth || memcmp(s->frames, frames, sizeof *frames * (size_t)depth) != 0) {
            continue;
        }
        ++s->count;
        s->windowCount += (unsigned long)inWindow;
        return;
    }
    ++unplaced;
}

static void Trace(void) {
    if (!tracing || inside) return;
    inside = 1;
    void* raw[kWalk];
    const int depth = backtrace(raw, kWalk);
    while (atomic_flag_test_and_set_explicit(&lock, memory_order_acquire)) {
    }
    enum Origin origin = kOther;
    struct Frame site[kSite];
    int siteDepth = 0;
    for (int i = 1; i < depth && siteDepth < kSite; ++i) {  // frame 0 lies in this library
        // A return address points just past its call; one byte back lies inside the calling function.
        const uintptr_t address = (uintptr_t)raw[i] - 1;
        const int module = FindModule(address);
        if (siteDepth == 0) {
            const enum Origin o = module >= 0 ? modules[module].origin : kPassOver;
            if (o == kPassOver) continue;
            origin = o;
        }
        site[siteDepth++] = (struct Frame){module, module >= 0 ? address - modules[module].base : address};
    }
    const int inWindow = atomic_load_explicit(&window, memory_order_relaxed) == 1;
    atomic_fetch_add_explicit(&byOrigin[origin], 1, memory_order_relaxed);
    if (inWindow) atomic_fetch_add_explicit(&windowByOrigin[origin], 1, memory_order_relaxed);
    Place(site, siteDepth, origin, inWindow);
    atomic_flag_clear_explicit(&lock, memory_order_release);
    inside = 0;
}

__attribute__((visibility("default"))) void thwackery_alloc_count_mark(void) {
    int state = atomic_load(&window);
    if (state < 2) atomic_store(&window, state + 1);
}

static void Counted(void) {
    atomic_fetch_add_explicit(&calls, 1, memory_order_relaxed);
    if (atomic_load_explicit(&window, memory_order_relaxed) == 1)
        atomic_fetch_add_explicit(&windowCalls, 1, memory_order_relaxed);
    Trace();
}

void* malloc(size_t size) {
    Counted();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Counted();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    Counted();
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
    Counted();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    Counted();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
    Counted();
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }

__attribute__((constructor)) static void Start(void) {
    const char* file = getenv("THWACKERY_ALLOC_COUNT_STACKS");
    if (!file || !*file) return;
    void* warm[2];
    inside = 1;
    backtrace(warm, 2);  // loads libgcc's unwinder now, not inside the first traced call
    inside = 0;
    tracing = 1;
}

__attribute__((destructor)) static void Report(void) {
    const unsigned long total = (unsigned long)atomic_load(&calls);
    while (atomic_flag_test_and_set_explicit(&lock, memory_order_acquire)) {
    }
    tracing = 0;
    atomic_flag_clear_explicit(&lock, memory_order_release);
    inside = 1;  // the report's own allocations are not traced
    const char* stacksFile = getenv("THWACKERY_ALLOC_COUNT_STACKS");
    const int traced = stacksFile && *stacksFile;
    FILE* stackOut = traced ? fopen(stacksFile, "w") : NULL;
    for (unsigned k = 0; stackOut && k < kSlots; ++k) {
        const struct Site* s = &sites[k];
        if (s->count == 0) continue;
        fprintf(stackOut, "%lu %lu %s", s->count, s->windowCount, kOriginNames[s->origin]);
        for (int i = 0; i < s->depth; ++i) {
            const struct Frame* f = &s->frames[i];
            const char* name = f->module < 0 ? "?" : *modules[f->module].name ? modules[f->module].name : "program";
            fprintf(stackOut, " %s+0x%lx", name, (unsigned long)f->offset);
        }
        fputc('\n', stackOut);
    }
    if (stackOut) {
        if (unplaced) fprintf(stackOut, "%lu unplaced (the site table was full)\n", unplaced);
        fclose(stackOut);
    }
    const char* file = getenv("THWACKERY_ALLOC_COUNT_FILE");
    if (!file || !*file) return;
    FILE* out = fopen(file, "w");
    if (!out) return;
    fprintf(out, "%lu %lu %lu %lu %lu\n", total, atomic_load(&byOrigin[kGame]), atomic_load(&byOrigin[kSdl]),
            atomic_load(&byOrigin[kDriver]), atomic_load(&byOrigin[kOther]));
    if (atomic_load(&window) == 2)
        fprintf(out, "window %lu %lu %lu %lu %lu\n", (unsigned long)atomic_load(&windowCalls),
                atomic_load(&windowByOrigin[kGame]), atomic_load(&windowByOrigin[kSdl]),
                atomic_load(&windowByOrigin[kDriver]), atomic_load(&windowByOrigin[kOther]));
    fclose(out);
}
