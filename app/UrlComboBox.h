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
    void entered();  // Enter in the field, with the list closed

  protected:
    // The field passes the keys it does not use on to the box, which would
    // hand Enter back to the field: it stops here, once.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool m_bDropped = false;
};
