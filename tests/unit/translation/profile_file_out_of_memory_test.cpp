// The reader runs inside the host's process and is built without exceptions:
// memory running out must be a failed load, never an abort or a throw.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "scratch_folder.h"
#include "translation/profile_file.h"

namespace {

// While set, the allocation of this ordinal among those of at least
// kLargeBytes fails; smaller ones (the test framework's) go through.
constexpr std::size_t kLargeBytes = 4000;
int largeAllocationToFail = 0;
int largeAllocationsSeen = 0;

}  // namespace

namespace {
void* Allocate(std::size_t size) noexcept {
    if (size >= kLargeBytes && largeAllocationToFail != 0 && ++largeAllocationsSeen == largeAllocationToFail) {
        return nullptr;
    }
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

// The plain forms throw, so a reader using them would see std::bad_alloc
// escape through its noexcept. The nothrow forms are replaced too: a
// sanitizer's runtime would otherwise serve them itself.
void* operator new(std::size_t size) {
    if (void* block = Allocate(size)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

TEST(ProfileFileOutOfMemory, FailsTheLoadWhicheverAllocationFails) {
    ScratchFolder folder;
    // Both the buffer and the sections array are far above kLargeBytes.
    const std::string path = folder.Write("brackets.TVS", "[A]\r\n" + std::string(20000, '['));
    for (int ordinal : {1, 2}) {
        SCOPED_TRACE(ordinal);
        ProfileFile file;
        largeAllocationsSeen = 0;
        largeAllocationToFail = ordinal;
        const bool loaded = file.Load(path.c_str());
        largeAllocationToFail = 0;
        EXPECT_FALSE(loaded);
        EXPECT_EQ(file.sectionCount, 0);
        EXPECT_EQ(file.GetSection(0), nullptr);
    }
    ProfileFile file;
    EXPECT_TRUE(file.Load(path.c_str()));
    EXPECT_EQ(file.sectionCount, 1);
}

}  // namespace
