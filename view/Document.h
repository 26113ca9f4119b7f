#pragma once
// CDocument: the framework's document; stands for the opened world by its
// path and title. An opened file becomes the document only once the control
// shows its world: a file that fails to load leaves the document as it was.
#include <functional>
#include <string>

#include "view/CmdTarget.h"
#include "vrml/BrowserEvent.h"

class CQuorvaneView;

class CDocument : public CCmdTarget {
  public:
    // Told when an open has ended: shown (the file is now the document) or not.
    using OpenEnded = std::function<void(const std::string& path, bool shown)>;

    const std::string& GetPathName() const { return m_strPathName; }
    // Sets the path and, from its file name, the title.
    void SetPathName(const std::string& path);
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title) { m_strTitle = title; }

    // The one view of the document; null when it has none.
    CQuorvaneView* GetFirstView() const { return m_pView; }
    void SetView(CQuorvaneView* view) { m_pView = view; }

    // Empties path and title, as a new document has them; an open under
    // way is forgotten.
    void DeleteContents();

    // The world being opened until the control shows it or fails: a file
    // (a full path), which then becomes the document, or a web address
    // shown in the untitled document. Empty when no open is under way.
    void BeginOpen(const std::string& world, bool file);
    const std::string& GetOpeningPath() const { return m_strOpeningPath; }
    bool IsOpening() const { return !m_strOpeningPath.empty(); }
    // The open under way ends: shown, the file becomes the document.
    void EndOpen(bool shown);
    void SetOpenEnded(OpenEnded ended) { m_openEnded = std::move(ended); }
    // What the control reports: the world of the file being opened shown,
    // failed, or replaced by another load.
    void OnWorldEvent(const vrml::BrowserEvent& event);

    // The address of the world the document's file holds: the file it was
    // opened from, or the world shown when it was last saved. Save writes
    // to the file without asking only while the control shows that world.
    const std::string& GetWorldUrl() const { return m_strWorldUrl; }
    void SetWorldUrl(const std::string& url) { m_strWorldUrl = url; }

  private:
    std::string m_strPathName;
    std::string m_strTitle;
    std::string m_strOpeningPath;
    bool m_bOpeningFile = false;
    std::string m_strOpeningUrl;  // the control's address of it, once it started
    std::string m_strWorldUrl;
    OpenEnded m_openEnded;
    CQuorvaneView* m_pView = nullptr;
};
