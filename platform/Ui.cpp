#include "platform/Ui.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextLayout>
#include <QPainter>
#include <QPushButton>

namespace {
QtUiService &realService()
{
    static QtUiService service;
    return service;
}
UiService *g_service = nullptr;
} // namespace

UiService &ui()
{
    return g_service ? *g_service : realService();
}

UiService *setUi(UiService *service)
{
    UiService *previous = g_service;
    g_service = service;
    return previous;
}

int QtUiService::messageBox(const MessageRequest &request)
{
    QMessageBox box(request.parent);
    box.setWindowTitle(request.caption);
    QString shown = request.text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    box.setTextFormat(Qt::PlainText);
    switch (request.icon) {
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error:
    case MessageIcon::Stop: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::None: break;
    }
    QList<QAbstractButton *> made;
    for (int i = 0; i < request.buttons.size(); ++i) {
        const int result = request.buttons.at(i);
        const QMessageBox::ButtonRole role = (result == mrYes || result == mrOk) ? QMessageBox::AcceptRole
                                             : (result == mrNo)                 ? QMessageBox::NoRole
                                                                                : QMessageBox::RejectRole;
        made << box.addButton(request.buttonTexts.value(i), role);
    }
    if (!made.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton *>(made.value(request.defaultButton, made.first())));
        // Closing the box by its frame answers Cancel where there is one, else the last button.
        const int cancelAt = request.buttons.indexOf(mrCancel);
        box.setEscapeButton(made.value(cancelAt >= 0 ? cancelAt : made.size() - 1));
    }
    box.exec();
    const int idx = made.indexOf(box.clickedButton());
    if (idx < 0)
        return request.buttons.contains(mrCancel) ? int(mrCancel) : int(mrNone);
    return request.buttons.at(idx);
}

int QtUiService::execModal(QDialog &dialog)
{
    return dialog.exec();
}

QString QtUiService::openFileName(const FileDialogRequest &r)
{
    QString start = r.directory;
    if (!r.fileName.isEmpty())
        start = r.directory.isEmpty() ? r.fileName : r.directory + QLatin1Char('/') + r.fileName;
    return QFileDialog::getOpenFileName(r.parent, r.title, start, r.filter);
}

QString QtUiService::saveFileName(const FileDialogRequest &r)
{
    QString start = r.directory;
    if (!r.fileName.isEmpty())
        start = r.directory.isEmpty() ? r.fileName : r.directory + QLatin1Char('/') + r.fileName;
    return QFileDialog::getSaveFileName(r.parent, r.title, start, r.filter);
}

QFont FontAsChosen(const QFont &offered, const QFont &shownAtStart, const QFont &selected)
{
    QFont font(selected.family() == shownAtStart.family() ? offered.family() : selected.family());
    if (selected.pointSizeF() > 0)
        font.setPointSizeF(selected.pointSizeF());
    else if (selected.pixelSize() > 0)
        font.setPixelSize(selected.pixelSize());
    font.setWeight(selected.weight());
    font.setItalic(selected.italic());
    font.setUnderline(selected.underline());
    font.setStrikeOut(selected.strikeOut());
    return font;
}

bool QtUiService::chooseFont(QWidget *parent, QFont &font)
{
    QFontDialog dlg(font, parent);
    const QFont shown = dlg.currentFont();
    if (dlg.exec() != QDialog::Accepted)
        return false;
    font = FontAsChosen(font, shown, dlg.selectedFont());
    return true;
}

bool UiService::chooseFontAndColor(QWidget *parent, QFont &font, QColor &)
{
    return chooseFont(parent, font);
}

bool QtUiService::chooseFontAndColor(QWidget *parent, QFont &font, QColor &color)
{
    QFontDialog dlg(font, parent);
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    // The colour choice sits with the effects, offering the sixteen basic colours.
    QComboBox *colors = nullptr;
    const QList<QGroupBox *> groups = dlg.findChildren<QGroupBox *>();
    if (!groups.isEmpty()) {
        if (auto *box = qobject_cast<QBoxLayout *>(groups.first()->layout())) {
            static const std::pair<const char *, QRgb> kColors[] = {
                {"Black", 0x000000}, {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
                {"Navy", 0x000080},  {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
                {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},   {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
                {"Blue", 0x0000FF},  {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF}};
            colors = new QComboBox(groups.first());
            colors->setObjectName(QStringLiteral("cbxColor"));
            for (const auto &[name, rgb] : kColors)
                colors->addItem(QString::fromLatin1(name), QColor(rgb));
            int at = colors->findData(QColor(color.rgb()));
            if (at < 0) {
                colors->addItem(QStringLiteral("Custom"), color);
                at = colors->count() - 1;
            }
            colors->setCurrentIndex(at);
            auto *label = new QLabel(QStringLiteral("&Color:"), groups.first());
            label->setBuddy(colors);
            box->addWidget(label);
            box->addWidget(colors);
        }
    }
    const QFont shown = dlg.currentFont();
    if (dlg.exec() != QDialog::Accepted)
        return false;
    font = FontAsChosen(font, shown, dlg.selectedFont());
    if (colors)
        color = colors->currentData().value<QColor>();
    return true;
}

bool QtUiService::setupPrinter(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dlg(&printer, parent);
    return dlg.exec() == QDialog::Accepted;
}

QStringList FitLineToWidth(const QString &line, const QFont &font, QPaintDevice *device, qreal width)
{
    if (line.isEmpty() || width <= 0)
        return {line};
    QTextLayout layout(line, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList pieces;
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(width);
        pieces << line.mid(l.textStart(), l.textLength());
    }
    layout.endLayout();
    return pieces.isEmpty() ? QStringList{line} : pieces;
}

namespace {
class PainterTextJob : public TextPrintJob {
public:
    PainterTextJob(QPrinter &printer, const QFont &font, const QColor &color) : m_printer(printer)
    {
        m_started = m_painter.begin(&printer);
        if (m_started) {
            m_painter.setFont(font);
            m_painter.setPen(color);
        }
    }
    ~PainterTextJob() override
    {
        if (m_painter.isActive())
            m_painter.end();
    }
    bool started() const { return m_started; }

    bool writeLine(const QString &line) override
    {
        if (!m_painter.isActive())
            return false;
        const QFontMetricsF fm(m_painter.font(), &m_printer);
        const qreal height = m_printer.pageRect(QPrinter::DevicePixel).height();
        const qreal width = m_printer.pageRect(QPrinter::DevicePixel).width();
        const QStringList pieces = FitLineToWidth(line, m_painter.font(), &m_printer, width);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (m_y > 0 && m_y + fm.lineSpacing() > height) {
                if (!m_printer.newPage())
                    return false;
                m_y = 0;
            }
            m_painter.drawText(QPointF(0, m_y + fm.ascent()), pieces.at(i));
            m_y += fm.lineSpacing();
        }
        return true;
    }
    bool close() override { return m_painter.isActive() && m_painter.end(); }

private:
    QPrinter &m_printer;
    QPainter m_painter;
    bool m_started = false;
    qreal m_y = 0;
};
} // namespace

std::unique_ptr<TextPrintJob> UiService::startTextPrint(QPrinter &printer, const QFont &font, const QColor &color)
{
    auto job = std::make_unique<PainterTextJob>(printer, font, color);
    if (!job->started())
        return nullptr;
    return job;
}
