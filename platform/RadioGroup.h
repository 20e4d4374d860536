#pragma once
// A radio group: a captioned frame of option items in one column, with the index of
// the chosen item (-1 for none).

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

class TRadioGroup : public QGroupBox {
public:
    explicit TRadioGroup(QWidget *parent = nullptr);

    void SetItems(const QStringList &items);
    QStringList Items() const;
    int ItemIndex() const;
    // An index outside the items chooses none.
    void SetItemIndex(int index);
    QRadioButton *button(int index) const;

private:
    QButtonGroup *m_group = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QList<QRadioButton *> m_buttons;
};
