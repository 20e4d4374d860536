#pragma once
// The main window: month calendar, the selected day's appointments and to-do items,
// their commands, the journal, help, hints and exit.

#include <QMainWindow>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QToolButton;
class TMh3dCalendar;
class TPanel;
class TMenuItem;
class TSystemMenu;

enum class TCloseAction;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Top and Left of the window's frame on the screen.
    int Top() const;
    int Left() const;
    void SetTop(int top);
    void SetLeft(int left);

    // Start-up and exit.
    void FormCreate();
    void FormClose(TCloseAction &action);
    void LoadSettings();
    void SaveSettings();

    // Handlers of the main window.
    void btnExitClick(QObject *sender);
    void btnJournalClick(QObject *sender);
    void mniContentsClick(QObject *sender);
    void mniSearchHelpClick(QObject *sender);
    void mniHowToUseHelpClick(QObject *sender);
    void mniButtonHintsClick(QObject *sender);
    void calMainClick(QObject *sender);
    void sysAboutClick(QObject *sender);
    void ShowHintInStatusBar();

    // Further journal editor windows, shown beside the others without a modal loop.
    void NewJournalWindow(QObject *sender);
    void OpenJournalFile(QObject *sender);

    // Day view.
    void calMainChange(QObject *sender);
    void ShowSelectedDate();
    void btnTodayClick(QObject *sender);
    void FillApptList();
    void FillToDoList();
    void lstToDoListClick(QObject *sender);
    void lstApptsClick(QObject *sender);

    // Item commands.
    void btnToDoNewClick(QObject *sender);
    void btnToDoEditClick(QObject *sender);
    void btnToDoNotesClick(QObject *sender);
    void btnToDoDoneClick(QObject *sender);
    void btnToDoDeleteClick(QObject *sender);
    void EditToDoItem();
    void lstToDoListKeyPress(QObject *sender, QChar &key);
    void btnApptNewClick(QObject *sender);
    void btnApptEditClick(QObject *sender);
    void btnApptNotesClick(QObject *sender);
    void btnApptDoneClick(QObject *sender);
    void btnApptDeleteClick(QObject *sender);
    void EditAppointment();
    void lstApptsKeyPress(QObject *sender, QChar &key);

    // Backup, restore, preferences.
    void mniBackupClick(QObject *sender);
    void mniRestoreClick(QObject *sender);
    void mniPreferencesClick(QObject *sender);

    // Controls, by their names.
    TPanel *pnlButtons = nullptr;
    QToolButton *btnToday = nullptr, *btnJournal = nullptr, *btnExit = nullptr, *btnCalPrint = nullptr;
    TPanel *pnlDate = nullptr;
    QFrame *bvlDate = nullptr;
    TMh3dCalendar *calMain = nullptr;
    TPanel *pnlAppts = nullptr;
    QListWidget *lstAppts = nullptr;
    QToolButton *btnApptNew = nullptr, *btnApptEdit = nullptr, *btnApptDelete = nullptr, *btnApptNotes = nullptr,
                *btnApptPrint = nullptr, *btnApptDone = nullptr;
    QLabel *lblAppts = nullptr;
    TPanel *pnlToDo = nullptr;
    QListWidget *lstToDoList = nullptr;
    QToolButton *btnToDoNew = nullptr, *btnToDoEdit = nullptr, *btnToDoDelete = nullptr, *btnToDoNotes = nullptr,
                *btnToDoPrint = nullptr, *btnToDoDone = nullptr;
    QLabel *lblNumber = nullptr;
    TPanel *pnlStatus = nullptr;
    QFrame *bvlStatus = nullptr;

    QMenu *mniFile = nullptr, *mniAppointments = nullptr, *mniToDoItems = nullptr, *mniOptions = nullptr, *mniHelp = nullptr;
    QAction *mniBackup = nullptr, *mniRestore = nullptr, *mniN4 = nullptr, *mniPrinterSetup = nullptr, *mniN5 = nullptr,
            *mniExit = nullptr;
    QAction *mniApptNew = nullptr, *mniApptEdit = nullptr, *mniApptDelete = nullptr, *mniN3 = nullptr,
            *mniApptNotes = nullptr, *mniApptPrint = nullptr, *mniApptDone = nullptr;
    QAction *mniToDoNew = nullptr, *mniToDoEdit = nullptr, *mniToDoDelete = nullptr, *mniN2 = nullptr,
            *mniToDoNotes = nullptr, *mniToDoPrint = nullptr, *mniToDoDone = nullptr;
    QAction *mniButtonHints = nullptr, *mniN7 = nullptr, *mniPreferences = nullptr, *mniN6 = nullptr,
            *mniTodaysDate = nullptr, *mniJournal = nullptr;
    QAction *mniContents = nullptr, *mniSearchHelp = nullptr, *mniHowtoUseHelp = nullptr;

    TSystemMenu *SystemMenu1 = nullptr;
    TMenuItem *sysN1 = nullptr, *sysAbout = nullptr;

    QMenu *pumAppts = nullptr, *pumToDo = nullptr;
    QAction *puiApptNew = nullptr, *puiApptEdit = nullptr, *puiApptDelete = nullptr, *puiBarAppt = nullptr,
            *puiApptNotes = nullptr, *puiApptPrint = nullptr, *puiApptDone = nullptr;
    QAction *puiToDoNew = nullptr, *puiToDoEdit = nullptr, *puiToDoDelete = nullptr, *puiBarToDo = nullptr,
            *puiToDoNotes = nullptr, *puiToDoPrint = nullptr, *puiToDoDone = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void buildSystemMenu();
    void bindEvents();
    void setToDoCommandsEnabled(bool on);
    void setApptCommandsEnabled(bool on);
    // A list's click: reads the selected item's record through `read` (given its number).
    void readSelectedItem(QListWidget *list, QLabel *number, void (TfrmMain::*setCommandsEnabled)(bool),
                          const std::function<void(int)> &read);
    void clearSelection(QListWidget *list);
    void fillList(QListWidget *list, QStringList texts);
    template <class Collect>
    void refillList(QListWidget *list, Collect collect);
    static int itemIndex(const QListWidget *list);

    bool m_holdDateChange = false;
    bool m_dateChangedWhileHeld = false;
    bool m_programmaticSelection = false;
    bool m_selectionChangedSincePress = false;
};
