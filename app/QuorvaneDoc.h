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
    bool CanOpen(const std::string& path) const;
    // CanOpen, and "Loading File..." in the status bar.
    bool OnOpenDocument(const std::string& path);
    bool OnSaveDocument(const std::string& path);
    // OnSaveDocument, with the control's reason in *reason when it fails.
    bool SaveDocument(const std::string& path, std::string* reason);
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
    // True while the control shows the world the document's file holds.
    bool ShowsItsWorld() const;
    // Where Save As starts: the document's file, or the home folder.
    std::string SuggestedSavePath() const;

    PathAdded m_pathAdded;
};
