/* Reads the DLL's version resource back as Windows' Properties dialog does
 * and checks every field against the project's version.
 *
 *   version_resource_test DLL
 */
#include <windows.h>

#include <stdio.h>
#include <string.h>

/* Loads the DLL's version resource into one buffer, looks up its parts there and compares them
   with the TALVERN_ macros and literal values. The fixed numbers come first, then the translation,
   whose two words form the path under which the strings are looked up, so it must be read before
   them. A wrong or missing field adds to the shared failure count and the run goes on; a part that
   later steps need ends it with 1. A wrong argument count gives 2. */
static int failures;

static void Expect(int holds, const char* what) {
    if (!holds) {
        printf("FAIL: %s\n", what);
        ++failures;
    }
}

/* The value found points into the block, so nothing is freed and the block must outlive the call.
   With translation "040904E4" and name "FileVersion" the query is
   \StringFileInfo\040904E4\FileVersion. A missing string counts as one failure and returns before
   strcmp could see a null pointer. */
static void ExpectString(const void* block, const char* translation, const char* name, const char* expected) {
    char query[128];
    snprintf(query, sizeof query, "\\StringFileInfo\\%s\\%s", translation, name);
    char* value = NULL;
    UINT length = 0;
    if (!VerQueryValueA(block, query, (void**)&value, &length) || value == NULL) {
        printf("FAIL: %s is missing\n", name);
        ++failures;
        return;
    }
    if (strcmp(value, expected) != 0) {
        printf("FAIL: %s is \"%s\", expected \"%s\"\n", name, value, expected);
        ++failures;
        return;
    }
    printf("%s: %s\n", name, value);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        printf("usage: version_resource_test DLL\n");
        return 2;
    }
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(argv[1], &ignored);
    if (size == 0) {
        printf("FAIL: %s has no version resource (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    /* Static, so that 64 KB do not go on the stack. The size is tested before the call that fills
       the buffer, and a larger resource fails the test. */
    static char block[65536];
    if (size > sizeof block || !GetFileVersionInfoA(argv[1], 0, size, block)) {
        printf("FAIL: GetFileVersionInfoA failed (size %lu, error %lu)\n", size, GetLastError());
        return 1;
    }

    VS_FIXEDFILEINFO* fixed = NULL;
    UINT length = 0;
    if (!VerQueryValueA(block, "\\", (void**)&fixed, &length) || length < sizeof *fixed) {
        printf("FAIL: no fixed file information\n");
        return 1;
    }
    /* MAKELONG takes the low word first, hence minor before major. Version 3.2.1 gives 0x00030002
       here and 0x00010000 below, which prints as 3.2.1.0. */
    const DWORD versionHigh = MAKELONG(TALVERN_VERSION_MINOR, TALVERN_VERSION_MAJOR);
    const DWORD versionLow = MAKELONG(0, TALVERN_VERSION_PATCH);
    Expect(fixed->dwSignature == 0xFEEF04BD, "the fixed information's signature");
    Expect(fixed->dwFileVersionMS == versionHigh && fixed->dwFileVersionLS == versionLow, "the file version number");
    Expect(fixed->dwProductVersionMS == versionHigh && fixed->dwProductVersionLS == versionLow,
           "the product version number");
    Expect(fixed->dwFileType == VFT_DLL, "the file type (a DLL)");
    Expect(fixed->dwFileOS == VOS_NT_WINDOWS32, "the operating system (32-bit Windows NT)");
    /* Only the bits that the mask declares valid count; the others carry no meaning. */
    Expect((fixed->dwFileFlags & fixed->dwFileFlagsMask) == 0, "no flags (not a debug or pre-release build)");
    printf("version numbers: %u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
           HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));

    WORD* translation = NULL;
    /* Four bytes are one pair of words, language and code page. Only the first pair is used. */
    if (!VerQueryValueA(block, "\\VarFileInfo\\Translation", (void**)&translation, &length) || length < 4) {
        printf("FAIL: no translation\n");
        return 1;
    }
    Expect(translation[0] == 0x0409 && translation[1] == 1252, "the translation (U.S. English, code page 1252)");
    char language[16];
    /* 1252 is 0x04E4, so the expected pair gives "040904E4". The pair found is used even when the
       check above failed, so the strings are still looked up where the resource says they are. */
    snprintf(language, sizeof language, "%04X%04X", translation[0], translation[1]);

    ExpectString(block, language, "FileDescription", TALVERN_DESCRIPTION);
    ExpectString(block, language, "FileVersion", TALVERN_VERSION);
    ExpectString(block, language, "InternalName", "talvern");
    ExpectString(block, language, "LegalCopyright", TALVERN_COPYRIGHT);
    ExpectString(block, language, "OriginalFilename", "talvern.dll");
    ExpectString(block, language, "ProductName", "talvern");
    ExpectString(block, language, "ProductVersion", TALVERN_VERSION);
    return failures == 0 ? 0 : 1;
}
