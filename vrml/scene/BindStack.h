#pragma once
// A VRML binding stack for one kind of bindable node (Viewpoint,
// NavigationInfo, Background, Fog): set_bind TRUE puts a node on top and
// binds it, FALSE takes it off and binds the one below.
#include <functional>
#include <memory>
#include <vector>

class SoNode;
class SoSFBool;
class SoSFTime;
class SoFieldSensor;
class SoSensor;

namespace vrml {

class BindStack {
  public:
    using Changed = std::function<void(SoNode* bound)>;

    explicit BindStack(Changed changed);
    ~BindStack();
    BindStack(const BindStack&) = delete;
    BindStack& operator=(const BindStack&) = delete;

    // Watches the node's set_bind; a node is known until forget or clear.
    void add(SoNode* node);
    void forget(SoNode* node);
    void clear();
    bool knows(const SoNode* node) const;

    void bind(SoNode* node);    // as set_bind TRUE
    void unbind(SoNode* node);  // as set_bind FALSE
    SoNode* bound() const { return stack_.empty() ? nullptr : stack_.back(); }
    const std::vector<SoNode*>& known() const;

  private:
    struct Entry;
    static void setBindChanged(void* data, SoSensor* sensor);
    void notifyBound(SoNode* previous);
    void removeFromStack(SoNode* node);

    Changed changed_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<SoNode*> stack_;
    mutable std::vector<SoNode*> knownCache_;
    bool updating_ = false;
};

// The set_bind, isBound and bindTime fields of a bindable node, or nulls.
struct BindFields {
    SoSFBool* setBind = nullptr;
    SoSFBool* isBound = nullptr;
    SoSFTime* bindTime = nullptr;
};
BindFields bindFieldsOf(SoNode* node);

}  // namespace vrml
