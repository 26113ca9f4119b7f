#pragma once
// The address bar's URL box: an editable drop-down list that tells its bar
// when the list drops down and when it has closed.
#include <QComboBox>

class CUrlComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit CUrlComboBox(QWidget* parent = nullptr);

    void showPopup() override;
    void hidePopup() override;
    // The list's highlighted row while it is open or just closed; -1 for none.
    int ListSelection() const;

  signals:
    void dropDown();
    void closeUp();

  private:
    bool m_bDropped = false;
};
