/* Loads the host core from the folder given, as the add-on's driver does,
 * and opens a port that does not exist through the driver library beside
 * it: the core must load, give its interface version and load the driver,
 * so that the open fails only at the port.
 *
 * Usage: addon_core_check FOLDER. Exit status 0 when it did. */
#include <stdint.h>
#include <stdio.h>
#include <windows.h>

typedef int32_t(__cdecl* VersionFunction)(void);
typedef int32_t(__cdecl* OpenFunction)(const char*, const char*, void*, void*, void**);
typedef const char*(__cdecl* LastErrorFunction)(void);

enum { PORT_FAILURE = 3 };

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: addon_core_check FOLDER\n");
        return 2;
    }
    char core[MAX_PATH], driver[MAX_PATH];
    snprintf(core, sizeof core, "%s\\talvern_host.dll", argv[1]);
    snprintf(driver, sizeof driver, "%s\\talvern.dll", argv[1]);
    HMODULE library = LoadLibraryA(core);
    if (!library) {
        printf("%s does not load (error %lu)\n", core, (unsigned long)GetLastError());
        return 1;
    }
    VersionFunction version = (VersionFunction)(void*)GetProcAddress(library, "talvern_host_interface_version");
    OpenFunction open = (OpenFunction)(void*)GetProcAddress(library, "talvern_host_open");
    LastErrorFunction lastError = (LastErrorFunction)(void*)GetProcAddress(library, "talvern_host_last_error");
    if (!version || !open || !lastError) {
        printf("%s lacks the interface's functions\n", core);
        return 1;
    }
    printf("interface %d\n", (int)version());
    void* session = NULL;
    int32_t status = open(driver, "COM199:9600,n,8,1", NULL, NULL, &session);
    printf("open: %d %s\n", (int)status, lastError());
    return status == PORT_FAILURE ? 0 : 1;
}
