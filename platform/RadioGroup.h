#pragma once
// A group box of radio buttons laid out in columns, chosen by item index. A change of the
// chosen item, by the user or by SetItemIndex, runs OnClick; choosing the item that is
// already chosen runs nothing. The keyboard enters the group on its chosen button (the
// first when none is chosen); the arrow keys go round the buttons in item order and choose.

#include <QGroupBox>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget *parent = nullptr);

    // Replaces the items; none is chosen afterwards.
    void SetItems(const QStringList &items);
    QStringList Items() const { return m_items; }
    // Items fill the columns top to bottom, the first column first.
    void SetColumns(int columns);
    int Columns() const { return m_columns; }

    // -1 when no item is chosen.
    int ItemIndex() const;
    // An index outside the items chooses none. OnClick runs in the caller, so what it
    // raises reaches the caller.
    void SetItemIndex(int index);

    QRadioButton *Button(int index) const;

    std::function<void(QObject *sender)> OnClick;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void buttonToggled(int id, bool checked);
    void updateTabStop();
    void step(int from, int by);

    QButtonGroup *m_group = nullptr;
    QStringList m_items;
    int m_columns = 1;
    bool m_programmatic = false;
};
