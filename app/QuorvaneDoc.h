#pragma once
// CQuorvaneDoc: stands for the opened world. It reads and writes nothing
// itself: the view hands its path to the control and saves through it.
#include <functional>
#include <span>
#include <string>

#include "view/Document.h"

class CQuorvaneDoc : public CDocument {
  public:
    using PathAdded = std::function<void(const std::string& path)>;

    bool OnNewDocument();
    // The file must exist and be readable; the framework's message otherwise.
    bool OnOpenDocument(const std::string& path);
    bool OnSaveDocument(const std::string& path);
    // Told about each path the document takes on (for the recent-file list).
    void SetPathAdded(PathAdded added) { m_pathAdded = std::move(added); }

    bool OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) override;
    // The framework's document commands.
    void OnFileSave();
    void OnFileSaveAs();

  private:
    static std::span<const CmdEntry<CQuorvaneDoc>> GetMessageMap();
    // Saves to path, or to a path asked for when it is empty.
    bool DoSave(const std::string& path);

    PathAdded m_pathAdded;
};
