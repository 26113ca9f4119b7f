#pragma once
// The short text shown over the view for a few seconds: the world labels
// with the headlight's state, or a change of navigation type. It takes the
// texts and gives the one to show now; the widget draws it.
#include <QTimer>
#include <functional>
#include <string>

namespace vrml {

class Overlay {
  public:
    using Changed = std::function<void()>;
    explicit Overlay(Changed changed);

    // Shows text, or nothing for an empty text, until the time is up.
    void show(const std::string& text);
    const std::string& text() const { return text_; }

    // Label 0 (A) or 1 (B); shows both with the headlight's state.
    void setLabel(int which, const std::string& text, bool headlightOn);
    std::string label(int which) const;

  private:
    Changed changed_;
    std::string labels_[2];
    std::string text_;
    QTimer timer_;
};

}  // namespace vrml
