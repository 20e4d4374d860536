#pragma once
// The one seam through which the program asks the user anything: message boxes,
// modal dialogs and the common dialogs. The real service shows Qt dialogs; tests
// install a scripted one that answers at once and records what was asked.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

class QDialog;
class QPaintDevice;
class QPrinter;
class QWidget;

// Modal results, numbered as the class library numbers them.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

enum class MessageIcon { None, Warning, Error, Information, Question, Stop };

struct MessageRequest {
    QWidget *parent = nullptr;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    QList<int> buttons;      // modal results, in the order shown
    QStringList buttonTexts; // captions of those buttons
    QString text;            // exactly as the program composed it (lines may end in CR)
    int defaultButton = 0;   // index into buttons
};

struct FileDialogRequest {
    QWidget *parent = nullptr;
    QString title;
    QString directory;
    QString fileName;
    QString filter;
};

// A print job of text lines, as the printer's text-file output prints it: lines one
// under another from the top of the printable area, a new page when the next one does
// not fit; a line wider than the page goes on over as many printed lines as it needs.
// False from a call means the printer failed.
class TextPrintJob {
public:
    virtual ~TextPrintJob() = default;
    virtual bool writeLine(const QString &line) = 0;
    // Ends the job.
    virtual bool close() = 0;
};

// A line cut into pieces that each fit the width in the font on the device: broken
// after a blank where one lies, else anywhere. Joined, the pieces are the line.
QStringList FitLineToWidth(const QString &line, const QFont &font, QPaintDevice *device, qreal width);

// The font that OK in a font dialog gives: its size and styles as chosen, and its family
// as the user chose it. A family kept as the dialog showed it at the start stays the one
// offered, which the dialog may only have shown a substitute for ("Sans Serif" for "Arial").
QFont FontAsChosen(const QFont &offered, const QFont &shownAtStart, const QFont &selected);

class UiService {
public:
    virtual ~UiService() = default;
    virtual int messageBox(const MessageRequest &request) = 0;
    // Runs the dialog's modal loop and returns its result.
    virtual int execModal(QDialog &dialog) = 0;
    // Empty text means the user cancelled.
    virtual QString openFileName(const FileDialogRequest &request) = 0;
    virtual QString saveFileName(const FileDialogRequest &request) = 0;
    virtual bool chooseFont(QWidget *parent, QFont &font) = 0;
    // The font dialog with its colour choice; the default offers no colour and keeps it.
    virtual bool chooseFontAndColor(QWidget *parent, QFont &font, QColor &color);
    virtual bool setupPrinter(QWidget *parent, QPrinter &printer) = 0;
    // Starts a text job on the printer in the font given, in its colour; nullptr when it
    // cannot start.
    virtual std::unique_ptr<TextPrintJob> startTextPrint(QPrinter &printer, const QFont &font, const QColor &color);
};

UiService &ui();
// Replaces the service (nullptr restores the real one); returns the previous one.
UiService *setUi(UiService *service);

// The real service, showing Qt's own dialogs.
class QtUiService : public UiService {
public:
    int messageBox(const MessageRequest &request) override;
    int execModal(QDialog &dialog) override;
    QString openFileName(const FileDialogRequest &request) override;
    QString saveFileName(const FileDialogRequest &request) override;
    bool chooseFont(QWidget *parent, QFont &font) override;
    bool chooseFontAndColor(QWidget *parent, QFont &font, QColor &color) override;
    bool setupPrinter(QWidget *parent, QPrinter &printer) override;
};
