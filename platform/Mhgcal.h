#pragma once
// The month calendar control. Its properties are reached by number, one routine for each
// property type, as the program was written against them; named accessors go through the
// same storage. Writing Year, Month or Day moves the shown day and raises a change event at
// once, as a pick by the user does: one event for each change of the shown day.

#include "platform/CalendarGrid.h"

#include <QDate>
#include <QFont>
#include <QLocale>
#include <QMap>
#include <QWidget>
#include <array>
#include <functional>

class TMh3dCalendar : public QWidget {
    Q_OBJECT
public:
    // Property numbers.
    enum : int {
        piBevelSize = 25,
        piBevelStyle = 26,
        piBevelStyleDate = 36,
        piBevelSizeDate = 37,
        piDay = 38,
        piDateText = 40,
        piDividerStyle = 42,
        piHighColor = 43,
        piMonth = 44,
        piDateFormat = 51,
        piYear = 56,
        piBevelStyleCap = 58,
        piBevelSizeCap = 59,
        piHighBackColor = 67,
        piAlignment = 79,
        piVAlignment = 80,
        piLanguageNumber = 83,
        piDayStart = 84,
        piWeekNumbers = 85,
        piTitleHeight = 86,
    };

    // Colours of the control that have no property number of their own.
    enum class FormColor { BackColor, ForeColor, BorderColor, FillColor, LightColor, ShadowColor, TextColor, FocusColor, TitleColor };

    explicit TMh3dCalendar(QWidget *parent = nullptr);

    // Property access by number. An unknown number, a routine of the wrong type or a value
    // out of range raises EVBXError "Error getting/setting property at index #n".
    qint16 GetIntProperty(int index) const;
    void SetIntProperty(int index, qint16 value);
    quint8 GetEnumProperty(int index) const;
    void SetEnumProperty(int index, quint8 value);
    bool GetBoolProperty(int index) const;
    void SetBoolProperty(int index, bool value);
    // Colours in the class library's form: RGB, or -(n + 1) for system colour n.
    qint32 GetColorProperty(int index) const;
    void SetColorProperty(int index, qint32 value);
    QString GetStrProperty(int index) const;
    void SetStrProperty(int index, const QString &value);

    int Year() const { return m_values.value(piYear); }
    void SetYear(int year);
    int Month() const { return m_values.value(piMonth); }
    void SetMonth(int month);
    int Day() const { return m_values.value(piDay); }
    void SetDay(int day);
    QDate Date() const { return QDate(Year(), Month(), Day()); }

    // 0 short date text, 1 Julian day number, 2 long date text: the form of property 40.
    int DateFormat() const { return m_values.value(piDateFormat); }
    void SetDateFormat(int format);
    // The shown day as text in the current DateFormat (property 40).
    QString DateText() const;

    // 0 the system's own language, 1 to 17 the languages of the options dialog.
    int LanguageNumber() const { return m_values.value(piLanguageNumber); }
    void SetLanguageNumber(int number);
    // First day of the week, 0 Sunday to 6 Saturday.
    int DayStart() const { return m_values.value(piDayStart); }
    void SetDayStart(int day);
    bool WeekNumbers() const { return m_values.value(piWeekNumbers) != 0; }
    void SetWeekNumbers(bool on);

    qint32 Color(FormColor which) const;
    void SetColor(FormColor which, qint32 value);
    QFont TitleFont() const { return m_titleFont; }
    void SetTitleFont(const QFont &font);

    // The locale whose month and day names a language number shows.
    static QLocale LanguageLocale(int number);
    static constexpr int kLanguageCount = 18;

    QCalendarWidget *calendarWidget() const { return m_grid; }

    std::function<void(QObject *sender)> OnDayChange;
    std::function<void(QObject *sender)> OnMonthChange;
    std::function<void(QObject *sender)> OnYearChange;
    std::function<void(QObject *sender)> OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Kind { Integer, Enumeration, Boolean, Colour, String };
    struct PropertyInfo;
    static const PropertyInfo *find(int index);

    qint32 valueFor(int index, Kind kind) const;
    void setValue(int index, Kind kind, qint32 value);
    void setDatePart(int index, qint32 value);
    void moveTo(QDate date, bool byUser);
    void raise(const std::function<void(QObject *)> &event, bool byUser);
    void gridSelectionChanged();
    void gridPageChanged(int year, int month);
    void applyProperty(int index);
    void applyLanguage();
    void applyDayStart();
    void applyLook();
    int outerMargin() const;

    CalendarGrid *m_grid = nullptr;
    QWidget *m_titleBar = nullptr;
    QMap<int, qint32> m_values; // colours held in the control's form
    std::array<quint32, 9> m_formColors{};
    QFont m_titleFont;
};
