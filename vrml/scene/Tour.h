#pragma once
// The viewpoint tour: visits each viewpoint in order, rests at each, and ends
// after the last one.
#include <QObject>
#include <QTimer>
#include <functional>

namespace vrml {

class Tour : public QObject {
  public:
    using Count = std::function<int()>;
    using Visit = std::function<void(int index)>;

    Tour(Count count, Visit visit, QObject* parent = nullptr);

    void setStayMs(int ms) { stayMs_ = ms; }
    // Starts from the first viewpoint unless a tour is playing already.
    void play();
    void stop();  // the camera stays where it is
    bool playing() const { return playing_; }

  private:
    void next();

    Count count_;
    Visit visit_;
    QTimer timer_;
    int index_ = -1;
    int stayMs_ = 3000;
    bool playing_ = false;
};

}  // namespace vrml
