#pragma once
// The scene commands of the view: command targets the view asks right after
// its own table. One object per concern; each handler is found by its name.
#include <memory>
#include <vector>

class CCmdTarget;
class CQuorvaneView;

class CSceneCommands {
  public:
    explicit CSceneCommands(CQuorvaneView& view);
    ~CSceneCommands();
    CSceneCommands(const CSceneCommands&) = delete;
    CSceneCommands& operator=(const CSceneCommands&) = delete;

  private:
    void Attach(CQuorvaneView& view, std::unique_ptr<CCmdTarget> target);

    std::vector<std::unique_ptr<CCmdTarget>> m_targets;
};
