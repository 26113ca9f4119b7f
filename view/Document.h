#pragma once
// CDocument: the framework's document; stands for the opened world by its
// path and title.
#include <string>

#include "view/CmdTarget.h"

class CQuorvaneView;

class CDocument : public CCmdTarget {
  public:
    const std::string& GetPathName() const { return m_strPathName; }
    // Sets the path and, from its file name, the title.
    void SetPathName(const std::string& path);
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title) { m_strTitle = title; }

    // The one view of the document; null when it has none.
    CQuorvaneView* GetFirstView() const { return m_pView; }
    void SetView(CQuorvaneView* view) { m_pView = view; }

    // Empties path and title, as a new document has them.
    void DeleteContents();

  private:
    std::string m_strPathName;
    std::string m_strTitle;
    CQuorvaneView* m_pView = nullptr;
};
