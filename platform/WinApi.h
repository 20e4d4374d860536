#pragma once
// A small model of the Windows API that the system-menu component works with: window
// procedures that can be replaced and chained, system menus, and WM_SYSCOMMAND delivery.
//
// Windows here are model windows. A top-level widget gets one through WindowHandle(); its
// first window procedure carries out the standard system commands on the widget with Qt.
// Qt cannot reach the window manager's own window menu, so a window's system menu is a
// QMenu drawn from the model: it opens from Alt+Space on the window and, on a main window,
// from a system-menu box that is the first entry of its menu bar (reached with the mouse
// or with the menu bar's keys). Choosing an entry sends WM_SYSCOMMAND through the window's
// procedure chain.

#include <QString>
#include <QtGlobal>
#include <functional>

class QMenu;
class QPoint;
class QWidget;

using HWND = quint32;
using HMENU = quint32;
using UINT = quint32;
using WPARAM = quint16;
using LPARAM = qint32;
using LRESULT = qint32;
using LONG = qint32;
using DWORD = quint32;
// A window procedure as the model knows it: a number that stands for a callable procedure.
using FARPROC = LONG;

inline constexpr int GWL_WNDPROC = -4;

inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

inline constexpr UINT SC_SIZE = 0xF000;
inline constexpr UINT SC_MOVE = 0xF010;
inline constexpr UINT SC_MINIMIZE = 0xF020;
inline constexpr UINT SC_MAXIMIZE = 0xF030;
inline constexpr UINT SC_CLOSE = 0xF060;
inline constexpr UINT SC_RESTORE = 0xF120;
inline constexpr UINT SC_TASKLIST = 0xF130;

// The class library's message record.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

using WindowProcedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// ---- Procedures --------------------------------------------------------------------

// A procedure instance for a plain window procedure; 0 when none can be made.
FARPROC MakeProcInstance(WindowProcedure proc);
// The class library's object instance: a window procedure that hands each message, as a
// message record, to a method of an object. 0 when none can be made.
FARPROC MakeObjectInstance(std::function<void(TMessage &)> method);
void FreeObjectInstance(FARPROC instance);
// How many more procedure instances can be made; -1 is no limit (the default). For tests.
void SetProcInstanceLimit(int count);
// Procedure instances made and not yet freed.
int LiveProcInstances();

// Calls a procedure; a procedure that does not exist (never made, or freed) returns 0.
LRESULT CallWindowProc(FARPROC proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The default handling: the standard system commands, carried out with Qt.
LRESULT DefWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- Windows -----------------------------------------------------------------------

// The model window of a top-level widget, made on first use.
HWND WindowHandle(QWidget *widget);
// The model window of a top-level widget if it has one, else 0; makes none.
HWND FindWindowHandle(QWidget *widget);
// A window with no widget of its own (the application window), with its first procedure.
HWND CreateHiddenWindow(const QString &title, WindowProcedure proc);
void DestroyWindow(HWND wnd);
bool IsWindow(HWND wnd);
QWidget *WindowWidget(HWND wnd);

LONG GetWindowLong(HWND wnd, int index);
// Returns the previous value.
LONG SetWindowLong(HWND wnd, int index, LONG value);
// Delivers a message to the window's current procedure.
LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The low word holds the major version in its low byte, the minor one in its high byte.
// Reports 3.95, as Windows since 95 does to programs of this kind.
DWORD GetVersion();
void SetVersionForTests(quint16 lowWord); // 0 restores the default
// The new shell (Windows 3.95 and later): system menus have no Switch To entry.
bool NewShell();

// ---- Window styles -----------------------------------------------------------------

inline constexpr DWORD WS_POPUP = 0x80000000u;
inline constexpr DWORD WS_CAPTION = 0x00C00000u; // WS_BORDER | WS_DLGFRAME
inline constexpr DWORD WS_BORDER = 0x00800000u;
inline constexpr DWORD WS_DLGFRAME = 0x00400000u;
inline constexpr DWORD WS_SYSMENU = 0x00080000u;
inline constexpr DWORD DS_MODALFRAME = 0x80u;
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x1u;

// The window-creation parameters a form fills in before its window is made.
struct TCreateParams {
    DWORD Style = 0;
    DWORD ExStyle = 0;
};

// ---- Free system resources ---------------------------------------------------------

inline constexpr UINT GFSR_SYSTEMRESOURCES = 0;
inline constexpr UINT GFSR_GDIRESOURCES = 1;
inline constexpr UINT GFSR_USERRESOURCES = 2;

// The free share of a resource, in whole percent (0 to 100). There are no resource heaps
// any more; their nearest kin today: GDI reads as the free share of physical memory, which
// holds every graphics object now, User as the free share of the handles (files, sockets and
// the like) that the process may still open, and System, as Windows
// 3.1 computed it, as the lower of those two.
quint16 GetFreeSystemResources(UINT kind);
// Replaces the reading (an empty function restores it). For tests.
void SetFreeSystemResourcesSource(std::function<quint16(UINT)> source);

// ---- Menus -------------------------------------------------------------------------

// The window's own system menu, made with the standard entries on first use. With
// revert True the menu goes back to the standard entries; the result is then 0.
HMENU GetSystemMenu(HWND wnd, bool revert);
HMENU CreateMenu();
bool DestroyMenu(HMENU menu);
bool IsMenu(HMENU menu);
// For MF_POPUP the id is the sub-menu's handle; a separator keeps no text.
bool AppendMenu(HMENU menu, UINT flags, UINT id, const QString &text);
bool DeleteMenu(HMENU menu, UINT position, UINT flags);
// Both return the previous state (MF_CHECKED, or MF_GRAYED/MF_DISABLED), -1 when there is no such entry.
int CheckMenuItem(HMENU menu, UINT id, UINT flags);
int EnableMenuItem(HMENU menu, UINT id, UINT flags);

int GetMenuItemCount(HMENU menu);
// The command identifier of an entry; 0xFFFFFFFF for a sub-menu entry or a bad position.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// The flags of an entry (MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_POPUP, MF_SEPARATOR); -1 when there is none.
int GetMenuState(HMENU menu, UINT idOrPosition, UINT flags);
QString GetMenuString(HMENU menu, UINT idOrPosition, UINT flags);

// The window's system menu as a QMenu, drawn as it stands now (with Windows' graying of the
// standard entries that do not apply to the window's state); choosing an entry sends
// WM_SYSCOMMAND to the window. The caller owns the menu.
QMenu *SystemMenuPopup(HWND wnd, QWidget *parent = nullptr);
// Opens the system menu at a point on the screen and runs the chosen command.
void TrackSystemMenu(HWND wnd, const QPoint &globalPos);
