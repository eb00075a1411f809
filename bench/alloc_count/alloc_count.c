// alloc_count: an LD_PRELOAD library that counts the process's calls to the C allocator (malloc, calloc,
// realloc; operator new goes through malloc) and, at exit, writes the count to the file named by
// $THWACKERY_ALLOC_COUNT_FILE. bench/process_figures.py uses it for the window's allocations a frame.
#include <stdatomic.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* p, size_t size);
extern void __libc_free(void* p);

static atomic_ulong calls;

void* malloc(size_t size) {
    atomic_fetch_add_explicit(&calls, 1, memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    atomic_fetch_add_explicit(&calls, 1, memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    atomic_fetch_add_explicit(&calls, 1, memory_order_relaxed);
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }

__attribute__((destructor)) static void Report(void) {
    const char* file = getenv("THWACKERY_ALLOC_COUNT_FILE");
    if (!file || !*file) return;
    FILE* out = fopen(file, "w");
    if (!out) return;
    fprintf(out, "%lu\n", (unsigned long)atomic_load(&calls));
    fclose(out);
}
