#pragma once
// A non-visual component that puts its items into the system menus of its owner form and of
// the application window, runs an item's click when its entry is chosen, and can remove
// chosen standard entries. One instance in the whole program.

#include "platform/Menus.h"
#include "platform/SysUtils.h"
#include "platform/WinApi.h"

#include <memory>

class TNonFormOwnerError : public Exception {
public:
    using Exception::Exception;
};

class TDuplicationError : public Exception {
public:
    using Exception::Exception;
};

class TSystemMenu : public TPopupMenu {
public:
    // Hooks the window procedures of the owner form and of the application window.
    explicit TSystemMenu(QObject *owner);
    ~TSystemMenu() override;

    // Appends the items to both system menus, removes the standard entries whose Sys_
    // property is False and becomes the form's pop-up menu when it has none.
    void Loaded() override;
    // Gives both menus' entries the check marks and enabled states of their items.
    void SynchronizeMenus();

    // The number of instances in the program; writing it replaces the count.
    qint16 CreateCount() const { return GetCreateCount(); }
    void SetCreateCount(qint16 value) { SetCreateCountValue(value); }
    static qint16 GetCreateCount();
    static void SetCreateCountValue(qint16 value);

    bool Sys_Restore() const { return m_sysRestore; }
    bool Sys_Move() const { return m_sysMove; }
    bool Sys_Size() const { return m_sysSize; }
    bool Sys_Minimize() const { return m_sysMinimize; }
    bool Sys_Maximize() const { return m_sysMaximize; }
    bool Sys_Close() const { return m_sysClose; }
    bool Sys_SwitchTo() const { return m_sysSwitchTo; }
    void SetSys_Restore(bool on) { m_sysRestore = on; }
    void SetSys_Move(bool on) { m_sysMove = on; }
    void SetSys_Size(bool on) { m_sysSize = on; }
    void SetSys_Minimize(bool on) { m_sysMinimize = on; }
    void SetSys_Maximize(bool on) { m_sysMaximize = on; }
    void SetSys_Close(bool on) { m_sysClose = on; }
    void SetSys_SwitchTo(bool on) { m_sysSwitchTo = on; }

    HWND FormHandle() const { return m_formHandle; }

private:
    struct Hook;

    void FormWindowProc(TMessage &message);
    void AppWindowProc(TMessage &message);
    void handleSysCommand(const TMessage &message);
    void hook(HWND wnd, std::shared_ptr<Hook> &hook, void (TSystemMenu::*method)(TMessage &));
    void unhook(std::shared_ptr<Hook> &hook);
    void release();
    void appendItem(HMENU formMenu, HMENU appMenu, TMenuItem *item);
    void appendSubItems(HMENU formMenu, HMENU appMenu, TMenuItem *item);
    void synchronizeSubItems(TMenuItem *item);
    void synchronizeItem(TMenuItem *item);

    bool m_sysRestore = true;
    bool m_sysMove = true;
    bool m_sysSize = true;
    bool m_sysMinimize = true;
    bool m_sysMaximize = true;
    bool m_sysClose = true;
    bool m_sysSwitchTo = true;
    bool m_designing = false;
    HWND m_formHandle = 0;
    HWND m_appHandle = 0;
    std::shared_ptr<Hook> m_formHook; // FNewFormProc and FOldFormProc
    std::shared_ptr<Hook> m_appHook;  // FNewAppProc and FOldAppProc
    HMENU m_formSysMenu = 0;
    HMENU m_appSysMenu = 0;
};
