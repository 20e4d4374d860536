// Loading the settings at start and saving them at a confirmed exit.
//
// Both go through one table of keys, top to bottom: loading applies each value to its
// place as soon as it is read, saving takes each value from its place as it stands. Each
// reads the file once, and saving writes it once, with every key.
#include "app/fmMain.h"

#include "app/Globals.h"
#include "platform/Application.h"
#include "platform/IniFiles.h"
#include "platform/MemIniFile.h"
#include "platform/Mhgcal.h"
#include "platform/SysUtils.h"

#include <QAction>
#include <QList>
#include <exception>
#include <functional>

namespace {

// How a key's value is read, narrowed and written.
enum class Form { Int16, Int8, Bool, Colour, Text };

struct SettingKey {
    const char *section = "";
    const char *key = "";
    Form form = Form::Int16;
    qint32 def = 0;            // numbers and booleans
    const char *defText = "";  // texts
    std::function<void(qint32)> setNumber;
    std::function<qint32()> number;
    std::function<void(const QString &)> setText;
    std::function<QString()> text;
};

QString iniFileName()
{
    return Application->ExeDirectory() + QStringLiteral("Quillary.ini");
}

SettingKey number(const char *section, const char *key, Form form, qint32 def, std::function<void(qint32)> set,
                  std::function<qint32()> get)
{
    SettingKey k;
    k.section = section;
    k.key = key;
    k.form = form;
    k.def = def;
    k.setNumber = std::move(set);
    k.number = std::move(get);
    return k;
}

SettingKey text(const char *section, const char *key, const char *def, std::function<void(const QString &)> set,
                std::function<QString()> get)
{
    SettingKey k;
    k.section = section;
    k.key = key;
    k.form = Form::Text;
    k.defText = def;
    k.setText = std::move(set);
    k.text = std::move(get);
    return k;
}

SettingKey global16(const char *section, const char *key, qint32 def, std::int16_t &place)
{
    return number(section, key, Form::Int16, def, [&place](qint32 v) { place = std::int16_t(v); },
                  [&place] { return qint32(place); });
}

SettingKey globalBool(const char *section, const char *key, bool def, bool &place)
{
    return number(section, key, Form::Bool, def ? 1 : 0, [&place](qint32 v) { place = v != 0; },
                  [&place] { return qint32(place ? 1 : 0); });
}

SettingKey calInt(const char *key, qint32 def, TMh3dCalendar *cal, int index)
{
    return number("CALENDAR", key, Form::Int16, def, [cal, index](qint32 v) { cal->SetIntProperty(index, qint16(v)); },
                  [cal, index] { return qint32(cal->GetIntProperty(index)); });
}

SettingKey calEnum(const char *key, qint32 def, TMh3dCalendar *cal, int index)
{
    return number("CALENDAR", key, Form::Int8, def, [cal, index](qint32 v) { cal->SetEnumProperty(index, quint8(v)); },
                  [cal, index] { return qint32(cal->GetEnumProperty(index)); });
}

SettingKey calColour(const char *key, qint32 def, TMh3dCalendar *cal, int index)
{
    return number("CALENDAR", key, Form::Colour, def, [cal, index](qint32 v) { cal->SetColorProperty(index, v); },
                  [cal, index] { return cal->GetColorProperty(index); });
}

SettingKey calBool(const char *key, bool def, TMh3dCalendar *cal, int index)
{
    return number("CALENDAR", key, Form::Bool, def ? 1 : 0, [cal, index](qint32 v) { cal->SetBoolProperty(index, v != 0); },
                  [cal, index] { return qint32(cal->GetBoolProperty(index) ? 1 : 0); });
}

QList<SettingKey> settingKeys(TfrmMain *form)
{
    TMh3dCalendar *cal = form->calMain;
    using C = TMh3dCalendar;
    return {
        number("SCREEN", "Top", Form::Int16, 10, [form](qint32 v) { form->SetTop(v); }, [form] { return form->Top(); }),
        number("SCREEN", "Left", Form::Int16, 10, [form](qint32 v) { form->SetLeft(v); }, [form] { return form->Left(); }),
        text("REGISTRATION", "Initial Directory", "",
             [](const QString &v) {
                 // Empty: the program's directory without its trailing separator (the root keeps it).
                 if (!v.isEmpty()) {
                     InitialDirectory = v;
                     return;
                 }
                 const QString dir = Application->ExeDirectory();
                 InitialDirectory = dir.size() > 1 ? dir.chopped(1) : dir;
             },
             // A directory the file cannot spell (outside Windows-1252, or too long, or the
             // program's directory named for this run alone) is stored empty, which the next
             // start reads as the program's directory again.
             [] {
                 return TIniFile::CanStore(InitialDirectory) && !Application->IsStandInName(InitialDirectory)
                            ? InitialDirectory
                            : QString();
             }),
        number("OPTIONS", "Hints", Form::Bool, 1,
               [form](qint32 v) {
                   form->mniButtonHints->setChecked(v != 0);
                   Application->SetShowHint(form->mniButtonHints->isChecked());
                   form->mniButtonHints->setStatusTip(form->mniButtonHints->isChecked()
                                                          ? QStringLiteral("Turn button hints off")
                                                          : QStringLiteral("Turn button hints on"));
               },
               [form] { return qint32(form->mniButtonHints->isChecked() ? 1 : 0); }),
        global16("OPTIONS", "Options Top", 10, OptionsDialogTop),
        global16("OPTIONS", "Options Left", 10, OptionsDialogLeft),
        global16("OPTIONS", "To Do Top", 10, ToDoDialogTop),
        global16("OPTIONS", "To Do Left", 10, ToDoDialogLeft),
        global16("OPTIONS", "Appointments Top", 10, ApptDialogTop),
        global16("OPTIONS", "Appointments Left", 10, ApptDialogLeft),
        calInt("Title Height", 33, cal, C::piTitleHeight),
        calEnum("Divider Style", 4, cal, C::piDividerStyle),
        calInt("Bevel Size", 1, cal, C::piBevelSize),
        calEnum(" Bevel Style", 1, cal, C::piBevelStyle),
        calInt(" Bevel Size Cap", 1, cal, C::piBevelSizeCap),
        calInt("Bevel Size Date", 1, cal, C::piBevelSizeDate),
        calEnum("Bevel Style Cap", 0, cal, C::piBevelStyleCap),
        calEnum("Bevel Style Date", 0, cal, C::piBevelStyleDate),
        calColour("High Back Color", 16777215, cal, C::piHighBackColor),
        calColour("High Color", 255, cal, C::piHighColor),
        calEnum("VAlignment", 0, cal, C::piVAlignment),
        calEnum("Alignment", 0, cal, C::piAlignment),
        calEnum("Language", 0, cal, C::piLanguageNumber),
        calInt("Start Day", 0, cal, C::piDayStart),
        calBool("Week Numbers", false, cal, C::piWeekNumbers),
        text("JOURNAL", "Font Name", "Arial", [](const QString &v) { JournalFontName = v.left(50); },
             [] { return JournalFontName; }),
        global16("JOURNAL", "Font Size", 10, JournalFontSize),
        global16("JOURNAL", "Font Bold", 0, JournalFontBold),
        global16("JOURNAL", "Font Italic", 0, JournalFontItalic),
        global16("JOURNAL", "Font Underline", 0, JournalFontUnderline),
        global16("JOURNAL", "Font Strikethru", 0, JournalFontStrikeout),
        globalBool("JOURNAL", "Word Wrap", true, JournalWordWrap),
        globalBool("JOURNAL", "Left Justify", true, JournalLeftJustify),
        globalBool("JOURNAL", "Right Justify", false, JournalRightJustify),
        globalBool("JOURNAL", "Center", false, JournalCenter),
    };
}

void writeKeys(TMemIniFile &ini, const QList<SettingKey> &keys)
{
    for (const SettingKey &k : keys) {
        const QString section = QLatin1String(k.section);
        const QString key = QLatin1String(k.key);
        switch (k.form) {
        case Form::Int16:
            ini.WriteInteger(section, key, NarrowTo16(k.number()));
            break;
        case Form::Int8:
            ini.WriteInteger(section, key, NarrowTo8(k.number()));
            break;
        case Form::Bool:
            ini.WriteBool(section, key, k.number() != 0);
            break;
        case Form::Colour:
            ini.WriteInteger(section, key, k.number());
            break;
        case Form::Text:
            // A text the file cannot spell would read back as another one (a font name in
            // question marks): the key keeps what the file holds.
            if (const QString value = k.text(); TIniFile::CanStore(value))
                ini.WriteString(section, key, value);
            break;
        }
    }
}

} // namespace

void TfrmMain::LoadSettings()
{
    IniFileName = iniFileName();
    const TMemIniFile ini(IniFileName);
    // A value the calendar refuses keeps the calendar's own value and is reported once all
    // keys are read, so that the keys behind it still load and a later save loses none of them.
    std::exception_ptr refused;
    for (const SettingKey &k : settingKeys(this)) {
        const QString section = QLatin1String(k.section);
        const QString key = QLatin1String(k.key);
        try {
        switch (k.form) {
        case Form::Int16:
            k.setNumber(NarrowTo16(ini.ReadInteger(section, key, k.def)));
            break;
        case Form::Int8:
            k.setNumber(NarrowTo8(ini.ReadInteger(section, key, k.def)));
            break;
        case Form::Bool:
            k.setNumber(ini.ReadBool(section, key, k.def != 0) ? 1 : 0);
            break;
        case Form::Colour:
            k.setNumber(ini.ReadInteger(section, key, k.def));
            break;
        case Form::Text:
            k.setText(ini.ReadString(section, key, QLatin1String(k.defText)));
            break;
        }
        } catch (const EVBXError &) {
            if (!refused)
                refused = std::current_exception();
        }
    }
    if (refused)
        std::rethrow_exception(refused);
}

void TfrmMain::SaveSettings()
{
    // A program directory that cannot be reached was reported at the start: nothing is
    // written, and nowhere else either.
    try {
        Application->ExeDirectory();
    } catch (const Exception &) {
        return;
    }
    IniFileName = iniFileName();
    TMemIniFile ini(IniFileName);
    // A value the calendar cannot report stops the saving there: the keys before it still
    // reach the file, the rest keep what the file holds.
    try {
        writeKeys(ini, settingKeys(this));
    } catch (...) {
        try {
            ini.UpdateFile();
        } catch (const EIniFileException &) {
            // The first error is the one reported.
        }
        throw;
    }
    // A refused write leaves the file as it was.
    ini.UpdateFile();
}
