// The Windows user-interface and kernel services the game calls, under their Windows names,
// implemented by this platform layer on SDL2 and Linux. Only what the game uses exists.
#pragma once

#include <cstdint>

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef int32_t LONG;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
// Signed and exactly 32 bits wide, because a result code carries failure in its top bit. The
// native long of 64-bit Linux would leave 0x80004005 positive.
typedef LONG HRESULT;
typedef uint32_t ULONG;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* LPVOID;
typedef uintptr_t DWORD_PTR;

#define TRUE 1
#define FALSE 0
#define MAX_PATH 260

// Success is a sign test, so any non-negative code passes, not just S_OK. E_FAIL, 0x80004005,
// becomes -2147467259 as an HRESULT and counts as failed.
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#define S_OK ((HRESULT)0)
#define E_FAIL ((HRESULT)0x80004005)

// Opaque handles.
struct HWND__;
// Window and instance handles point to different incomplete structs, so the compiler rejects one
// passed for the other. The handles declared as void* below have no such protection.
typedef HWND__* HWND;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef void* HANDLE;
typedef void* HICON;
typedef void* HCURSOR;
typedef void* HBRUSH;
// All bits set, which is not null, so a plain null test does not catch it. Going through intptr_t
// widens -1 to the full pointer size before the cast.
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

// Errors.
#define ERROR_SUCCESS 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_NO_MORE_FILES 18
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_ALREADY_EXISTS 183
DWORD GetLastError();

// Messages.
#define WM_DESTROY 0x0002
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
// On Windows, an application's private message numbers start here. The music notification
// MM_MCINOTIFY, 0x03B9, lies below this value and so cannot collide with WM_USER + n.
#define WM_USER 0x0400
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

struct POINT {
    LONG x, y;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

#define WS_POPUP 0x80000000u
#define WS_VISIBLE 0x10000000u
#define WS_SYSMENU 0x00080000u
// A number carried in a pointer, not the address of a string. Code that receives it as a name must
// compare it before reading any characters.
#define IDC_ARROW ((LPCSTR)(intptr_t)32512)
#define BLACK_BRUSH 4

WORD RegisterClassA(const WNDCLASSA* windowClass);
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, void* menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND window);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
int ShowCursor(BOOL show);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HBRUSH GetStockObject(int object);

// Message boxes.
#define MB_OK 0x00000000u
#define IDOK 1
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Named mutex.
struct SECURITY_ATTRIBUTES;
HANDLE CreateMutexA(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);
BOOL CloseHandle(HANDLE handle);

// Module path and its split.
DWORD GetModuleFileNameA(HINSTANCE module, LPSTR fileName, DWORD size);
#define _MAX_DRIVE 3
#define _MAX_DIR 4096  // a Linux path can be as long as this
#define _MAX_FNAME 256
#define _MAX_EXT 256
// No buffer sizes are passed, so the caller must provide arrays as large as the _MAX_ constants
// above. _MAX_DIR is far larger than MAX_PATH, so a MAX_PATH buffer is not enough for dir.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);

// Settings files.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);

// Local time.
struct SYSTEMTIME {
    // The day of the week sits between month and day, which matters when the fields are filled or
    // listed by position.
    WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};
void GetLocalTime(SYSTEMTIME* time);

// Directory search; results come in name order.
struct FILETIME {
    // Two halves of one 64-bit count: high * 2^32 + low. Compare the high halves first.
    DWORD dwLowDateTime, dwHighDateTime;
};
struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime, ftLastAccessTime, ftLastWriteTime;
    // The high half comes first here, unlike in FILETIME. The low half alone gives the size only
    // for files below 4 GiB.
    DWORD nFileSizeHigh, nFileSizeLow;
    DWORD dwReserved0, dwReserved1;
    char cFileName[MAX_PATH];
    char cAlternateFileName[14];
};
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* findData);
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* findData);
BOOL FindClose(HANDLE search);

// Current directory (the runtime's calls).
char* _getcwd(char* buffer, int size);
int _chdir(const char* path);

// Interface and device identifiers.
struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
typedef GUID IID;
typedef const GUID& REFIID;
typedef const GUID& REFGUID;
typedef const GUID* LPCGUID;
// Compares field by field and stops at the first difference. The arguments are references, so a
// null LPCGUID must be ruled out before it is dereferenced for this call.
inline bool IsEqualGUID(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; i++)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
