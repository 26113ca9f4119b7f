#pragma once
// A one-line text pane that never asks for more room than it has: a text
// too long for it is shown with an ellipsis in the middle, so a long path,
// URL or error never makes the window grow.
#include <QLabel>

class CElidedLabel : public QLabel {
    Q_OBJECT
  public:
    explicit CElidedLabel(QWidget* parent = nullptr);

    void SetFullText(const QString& text);
    const QString& FullText() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ShowElided();

    QString m_text;
};
