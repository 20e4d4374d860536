/*
 * Reads a typed date against a display format and lets the date editor step by whole days.
 * ReadTypedDate walks format and text side by side; typedDate adds the editor's range to it, and
 * both fixup and settleTyped rely on typedDate. An invalid QDate is the sign of failure
 * throughout.
 */
#include "platform/DayStepDateEdit.h"

#include "platform/SysUtils.h"

#include <QLineEdit>

namespace {
// A run of digits at `pos`, at most `maxDigits` of them; -1 when there is none.
int readNumber(const QString &text, qsizetype &pos, int maxDigits, int *digits = nullptr)
{
    int value = 0;
    int count = 0;
    // isDigit() also accepts digits of other scripts, for which subtracting '0' would give
    // nonsense, hence the limit to ASCII.
    while (pos < text.size() && count < maxDigits && text.at(pos).isDigit() && text.at(pos).unicode() < 128) {
        value = value * 10 + (text.at(pos).unicode() - '0');
        ++pos;
        ++count;
    }
    if (digits)
        *digits = count;
    return count > 0 ? value : -1;
}

QString readLetters(const QString &text, qsizetype &pos)
{
    const qsizetype start = pos;
    while (pos < text.size() && text.at(pos).isLetter())
        ++pos;
    return text.mid(start, pos - start);
}

// The month whose English name is `name`, or the only one that starts with it; 0 for none.
int monthNamed(const QString &name)
{
    if (name.isEmpty())
        return 0;
    // Remembers the first month that fits and gives up at a second: "Ma" fits March and May and
    // gives 0, while "Mar" gives 3.
    int found = 0;
    for (int m = 1; m <= 12; ++m) {
        const QString full = LongMonthName(m);
        if (full.compare(name, Qt::CaseInsensitive) == 0)
            return m;
        if (full.startsWith(name, Qt::CaseInsensitive)) {
            if (found)
                return 0;
            found = m;
        }
    }
    return found;
}

void skipBlanks(const QString &text, qsizetype &pos)
{
    while (pos < text.size() && text.at(pos).isSpace())
        ++pos;
}

// Matches literal text of the format; blanks in it match any run of blanks, or none.
bool matchLiteral(const QString &text, qsizetype &pos, const QString &literal)
{
    for (const QChar c : literal) {
        // Skipping blanks before each literal character lets "5 / 3" fit a format such as d/M.
        skipBlanks(text, pos);
        if (c.isSpace())
            continue;
        if (pos >= text.size() || text.at(pos) != c)
            return false;
        ++pos;
    }
    return true;
}
} // namespace

QDate ReadTypedDate(const QString &text, const QString &format, int centuryStart)
{
    int day = -1, month = -1, year = -1;
    qsizetype pos = 0;
    // Each pass takes one quoted literal or one run of equal format letters, and moves pos past
    // the text that matches it. A run's length chooses between number and name: MM reads digits,
    // MMM a month's name.
    for (qsizetype f = 0; f < format.size();) {
        const QChar c = format.at(f);
        if (c == QLatin1Char('\'')) {
            qsizetype end = format.indexOf(QLatin1Char('\''), f + 1);
            if (end < 0)
                end = format.size();
            if (!matchLiteral(text, pos, format.mid(f + 1, end - f - 1)))
                return QDate();
            f = end + 1;
            continue;
        }
        qsizetype run = 1;
        while (f + run < format.size() && format.at(f + run) == c)
            ++run;
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) {
            skipBlanks(text, pos);
            if (c == QLatin1Char('d') && run >= 3) {
                // The letters are skipped unchecked, so a wrong or absent weekday does not spoil
                // the date.
                readLetters(text, pos); // the weekday follows from the date
            } else if (c == QLatin1Char('d')) {
                day = readNumber(text, pos, 2);
            } else if (c == QLatin1Char('M') && run >= 3) {
                month = monthNamed(readLetters(text, pos));
            } else if (c == QLatin1Char('M')) {
                month = readNumber(text, pos, 2);
            } else {
                int digits = 0;
                year = readNumber(text, pos, 4, &digits);
                // The digit count decides, not the value, so "0031" stays the year 31. The doubled
                // remainder keeps the offset from 0 to 99 although C++ remainders can be negative:
                // with centuryStart 1931, 31 gives offset 0 and 1931, while 30 gives 99 and 2030.
                if (year >= 0 && digits <= 2)
                    year = centuryStart + ((year - centuryStart) % 100 + 100) % 100;
            }
        } else if (!matchLiteral(text, pos, format.mid(f, run))) {
            return QDate();
        }
        f += run;
    }
    skipBlanks(text, pos);
    // Text left over after the format fails the whole reading. So does a section that was absent
    // from the format or had no digits, as its value is still -1.
    if (pos != text.size() || day < 1 || month < 1 || year < 1)
        return QDate();
    return QDate(year, month, day); // invalid where the month has no such day
}

DayStepDateEdit::DayStepDateEdit(QWidget *parent) : QDateEdit(parent)
{
    // Text that is no whole date goes through fixup() wherever the editor takes it.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

void DayStepDateEdit::stepBy(int steps)
{
    // A step past either end of the range stops at that end.
    const QDate target = date().addDays(steps);
    if (target.isValid())
        setDate(qBound(minimumDate(), target, maximumDate()));
}

QAbstractSpinBox::StepEnabled DayStepDateEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    StepEnabled enabled = StepNone;
    if (date() > minimumDate())
        enabled |= StepDownEnabled;
    if (date() < maximumDate())
        enabled |= StepUpEnabled;
    return enabled;
}

QDate DayStepDateEdit::typedDate(const QString &text) const
{
    // A date outside the range counts as no date here; it is not moved to the nearest end.
    const QDate d = ReadTypedDate(text, displayFormat(), m_centuryStart);
    return d.isValid() && d >= minimumDate() && d <= maximumDate() ? d : QDate();
}

void DayStepDateEdit::fixup(QString &input) const
{
    const QDate typed = typedDate(input);
    // The text is rewritten in the display format, so "5/3" typed for a full date comes back
    // complete if the range allows it.
    input = textFromDateTime(QDateTime(typed.isValid() ? typed : date(), QTime(0, 0)));
}

bool DayStepDateEdit::settleTyped()
{
    QString text = lineEdit()->text();
    int pos = lineEdit()->cursorPosition();
    // The answer has to be found before interpretText(), which may replace the typed text with the
    // date held. validate() gets copies because it may change its arguments.
    const bool names = validate(text, pos) == QValidator::Acceptable || typedDate(lineEdit()->text()).isValid();
    interpretText();
    return names;
}
