#pragma once
// The date entry field. Text (35) is exchanged in the form DateFormat (55) names:
// 0 the short date text, 1 the Julian day number as decimal digits, 2 the long date text
// ("December 9, 1996"). The field always shows the date as text the user can type or step.

#include <QDate>
#include <QWidget>

class DayStepDateEdit;
class QDateEdit;

class TMhDateInput : public QWidget {
    Q_OBJECT
public:
    enum : int { piText = 35, piDateFormat = 55 };

    explicit TMhDateInput(QWidget *parent = nullptr);

    // Property access by number; a refused access raises EVBXError
    // "Error getting/setting property at index #n".
    QString GetStrProperty(int index) const;
    void SetStrProperty(int index, const QString &value);
    quint8 GetEnumProperty(int index) const;
    void SetEnumProperty(int index, quint8 value);

    // The shown date in the current DateFormat. Reading first takes what the user typed,
    // as leaving the field does, so the text read is the date the field shows; a typed
    // text that names no date puts the field back on its date and raises EConvertError
    // "'%s' is not a valid date". Changing DateFormat and Date() take it the same way.
    QString Text() const;
    // A text that is not a date in the current format is refused and the field keeps its date.
    void SetText(const QString &text);
    int DateFormat() const { return m_dateFormat; }
    void SetDateFormat(int format);

    QDate Date() const;
    void SetDate(const QDate &date);

    // Stored with the form. The field takes any year from 1 to 9999; a year typed with one
    // or two digits falls in the hundred years from MinYear on (1931: 27 is 2027, 45 1945).
    int MinYear() const { return m_minYear; }
    void SetMinYear(int year);
    int MaxYear() const { return m_maxYear; }
    void SetMaxYear(int year) { m_maxYear = year; }

    // The inner editor, for typing and stepping.
    QDateEdit *editor() const;

private:
    void settleTyping() const;
    QString displayFormat() const;
    QDate parse(const QString &text) const;

    DayStepDateEdit *m_edit = nullptr;
    int m_dateFormat = 2;
    int m_minYear = 1931;
    int m_maxYear = 2030;
};
