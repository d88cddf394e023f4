#include "fuzz_target.h"

#include <cstdio>
#include <cstdlib>

namespace quillane::fuzz {

void Violated(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace quillane::fuzz
