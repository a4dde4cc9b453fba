// Skin builder: XML (pugixml) to controls, fonts, default lists and window properties.
#include "toolkit/CDialogBuilder.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string_view>

#include "toolkit/AttributeValue.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/CCheckBoxUI.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CControlUI.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CGifAnimUI.h"
#include "toolkit/CHorizontalLayoutUI.h"
#include "toolkit/CLabelUI.h"
#include "toolkit/CListContainerElementUI.h"
#include "toolkit/CListLabelElementUI.h"
#include "toolkit/CListUI.h"
#include "toolkit/CMenuElementUI.h"
#include "toolkit/CMenuUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CSliderUI.h"
#include "toolkit/CTabLayoutUI.h"
#include "toolkit/CTextUI.h"
#include "toolkit/CTreeNodeUI.h"
#include "toolkit/CTreeViewUI.h"
#include "toolkit/CVerticalLayoutUI.h"
#include "toolkit/IDialogBuilderCallback.h"
#include "toolkit/XmlFile.h"

namespace korvane::toolkit {
namespace {

// One entry per built-in element name, with a function that creates a new control the caller owns.
struct BuiltinClass {
  std::string_view name;  // lower case
  CControlUI* (*create)();
};

template <class T>
CControlUI* Make() {
  return new T();
}

// Scanned in order by CreateBuiltinControl, which lower-cases the element name first, so the names
// here must stay lower case to match.
constexpr BuiltinClass kBuiltinClasses[] = {
    {"control", Make<CControlUI>},
    {"container", Make<CContainerUI>},
    {"verticallayout", Make<CVerticalLayoutUI>},
    {"horizontallayout", Make<CHorizontalLayoutUI>},
    {"tablayout", Make<CTabLayoutUI>},
    {"label", Make<CLabelUI>},
    {"text", Make<CTextUI>},
    {"button", Make<CButtonUI>},
    {"option", Make<COptionUI>},
    {"checkbox", Make<CCheckBoxUI>},
    {"combo", Make<CComboUI>},
    {"slider", Make<CSliderUI>},
    {"edit", Make<CEditUI>},
    {"list", Make<CListUI>},
    {"listlabelelement", Make<CListLabelElementUI>},
    {"listcontainerelement", Make<CListContainerElementUI>},
    {"treeview", Make<CTreeViewUI>},
    {"treenode", Make<CTreeNodeUI>},
    {"gifanim", Make<CGifAnimUI>},
    {"menu", Make<CMenuUI>},
    {"menuelement", Make<CMenuElementUI>},
};

// Elements that describe the window rather than a control.
bool IsHeaderElement(std::string_view lower) {
  // ParseChildren handles "font" and "default" before it asks this, so only "image" and "style"
  // are skipped there without effect.
  return lower == "font" || lower == "default" || lower == "image" || lower == "style";
}

std::string Attribute(const pugi::xml_node& node, std::string_view name) {
  // Returns the first attribute whose name matches without regard to case, or an empty string when
  // there is none. A missing attribute therefore looks like an empty one; HasAttribute tells the
  // two apart.
  for (pugi::xml_attribute attr : node.attributes()) {
    if (EqualsNoCase(attr.name(), name)) return attr.value();
  }
  return {};
}

bool HasAttribute(const pugi::xml_node& node, std::string_view name) {
  for (pugi::xml_attribute attr : node.attributes()) {
    if (EqualsNoCase(attr.name(), name)) return true;
  }
  return false;
}

bool LoadDocument(pugi::xml_document& doc, const std::string& xml, std::string& error) {
  pugi::xml_parse_result result;
  // A string that starts with '<' is parsed as XML text; anything else is a resource path resolved
  // through the paint manager. Either way, a document without a root element fails with an error.
  if (!xml.empty() && xml.front() == '<') {
    result = doc.load_string(xml.c_str());
  } else {
    if (!LoadXmlFile(doc, CPaintManagerUI::ResolveResourcePath(xml), &error)) return false;
    if (!doc.document_element()) {
      error = "no root element";
      return false;
    }
    return true;
  }
  if (!result) {
    error = result.description();
    return false;
  }
  if (!doc.document_element()) {
    error = "no root element";
    return false;
  }
  return true;
}

}  // namespace

CControlUI* CDialogBuilder::CreateBuiltinControl(const std::string& name) {
  // Returns a new control that the caller owns, or null for names not in the table.
  const std::string lower = ToLower(name);
  for (const auto& entry : kBuiltinClasses) {
    if (entry.name == lower) return entry.create();
  }
  return nullptr;
}

CControlUI* CDialogBuilder::Create(const std::string& xml, IDialogBuilderCallback* callback,
                                   CPaintManagerUI* manager, CControlUI* parent) {
  // error_ is cleared, so after a build it holds only that build's failure. The callback and
  // manager are kept for the whole parse.
  callback_ = callback;
  manager_ = manager;
  error_.clear();
  pugi::xml_document doc;
  if (!LoadDocument(doc, xml, error_)) return nullptr;
  return ParseDocumentRoot(doc.document_element(), parent, 0);
}

CControlUI* CDialogBuilder::ParseDocumentRoot(const pugi::xml_node& root, CControlUI* parent,
                                              int include_depth) {
  // A "window" root sets the window properties, and its children become the controls.
  if (EqualsNoCase(root.name(), "window")) {
    ApplyWindowAttributes(root);
    return ParseChildren(root, parent, include_depth, 0);
  }
  // A fragment whose root is a control: parse the root element itself.
  pugi::xml_document holder;
  // ParseChildren walks only the children of the node it gets, so the root is copied into an empty
  // document to be parsed as a child itself.
  holder.append_copy(root);
  return ParseChildren(holder, parent, include_depth, 0);
}

void CDialogBuilder::ApplyWindowAttributes(const pugi::xml_node& node) {
  // Nothing happens without a manager. Attribute names not matched below are ignored, and
  // unparsable colours leave the manager's default as it was.
  if (manager_ == nullptr) return;
  for (pugi::xml_attribute attr : node.attributes()) {
    const std::string name = ToLower(attr.name());
    if (name == "size") {
      const UISize size = ParseSize(attr.value());
      manager_->SetInitSize(size.cx, size.cy);
    } else if (name == "caption") {
      manager_->SetCaptionRect(ParseRect(attr.value()));
    } else if (name == "mininfo") {
      const UISize size = ParseSize(attr.value());
      manager_->SetMinInfo(size.cx, size.cy);
    } else if (name == "defaultfontcolor") {
      if (auto color = ParseColor(attr.value())) manager_->SetDefaultTextColor(*color);
    } else if (name == "disabledfontcolor") {
      if (auto color = ParseColor(attr.value())) manager_->SetDefaultDisabledColor(*color);
    }
  }
}

void CDialogBuilder::AddFont(const pugi::xml_node& node) {
  if (manager_ == nullptr) return;
  const std::string face = Attribute(node, "name");
  // The size is 12 when the attribute is missing; a flag that is missing is read from an empty
  // string.
  const int size = ParseInt(Attribute(node, "size"), 12);
  const bool bold = ParseBool(Attribute(node, "bold"));
  const bool underline = ParseBool(Attribute(node, "underline"));
  const bool italic = ParseBool(Attribute(node, "italic"));
  if (HasAttribute(node, "id")) {
    manager_->AddFont(ParseInt(Attribute(node, "id")), face, size, bold, underline, italic);
  } else {
    // Fonts without id take the next free index.
    const auto ids = manager_->GetFontIndexes();
    // The next index is one past the last one returned, or 0 for the first font.
    manager_->AddFont(ids.empty() ? 0 : ids.back() + 1, face, size, bold, underline, italic);
  }
  // A font marked "default" is also made the manager's default font, besides being added under its
  // index.
  if (ParseBool(Attribute(node, "default")))
    manager_->SetDefaultFont(face, size, bold, underline, italic);
}

void CDialogBuilder::AddDefault(const pugi::xml_node& node) {
  if (manager_ == nullptr) return;
  const std::string name = Attribute(node, "name");
  // A default list without a name is dropped, while an empty value is stored as given.
  if (name.empty()) return;
  manager_->AddDefaultAttributeList(name, Attribute(node, "value"));
}

bool CDialogBuilder::AttachToParent(CControlUI* parent, CControlUI* control) {
  // Without a parent, the caller takes the control. A parent that is not a container refuses it,
  // and ParseChildren then destroys the control.
  if (parent == nullptr) return true;
  auto* container = static_cast<CContainerUI*>(parent->GetInterface("Container"));
  if (container == nullptr) return false;
  return container->Add(control);
}

CControlUI* CDialogBuilder::ParseInclude(const pugi::xml_node& node, CControlUI* parent,
                                         int include_depth) {
  // The depth cap stops files that include each other from recursing without end; at the cap the
  // include builds nothing.
  if (include_depth >= kMaxIncludeDepth) return nullptr;
  const std::string source = Attribute(node, "source");
  if (source.empty()) return nullptr;
  // "count" repeats the include, loading the source again on each pass. A load failure records the
  // error and stops, returning the first control built so far.
  int count = ParseInt(Attribute(node, "count"), 1);
  CControlUI* first = nullptr;
  for (int i = 0; i < count; ++i) {
    pugi::xml_document doc;
    std::string error;
    if (!LoadDocument(doc, source, error)) {
      error_ = error;
      return first;
    }
    CControlUI* built = ParseDocumentRoot(doc.document_element(), parent, include_depth + 1);
    if (first == nullptr) first = built;
  }
  return first;
}

CControlUI* CDialogBuilder::ParseChildren(const pugi::xml_node& node, CControlUI* parent,
                                          int include_depth, int control_depth) {
  // Deeper nesting than kMaxControlDepth builds nothing below that level.
  if (control_depth >= kMaxControlDepth) return nullptr;
  CControlUI* first = nullptr;
  for (pugi::xml_node child : node.children()) {
    // Text, comments and other non-element nodes are skipped.
    if (child.type() != pugi::node_element) continue;
    const std::string name = ToLower(child.name());
    if (name == "font") {
      AddFont(child);
      continue;
    }
    if (name == "default") {
      AddDefault(child);
      continue;
    }
    if (IsHeaderElement(name)) continue;
    if (name == "include") {
      CControlUI* built = ParseInclude(child, parent, include_depth);
      if (first == nullptr) first = built;
      continue;
    }
    if (name == "window") {
      ApplyWindowAttributes(child);
      CControlUI* built = ParseChildren(child, parent, include_depth, control_depth);
      if (first == nullptr) first = built;
      continue;
    }
    // Built-in names are tried first; only unknown ones go to the callback, which gets the name in
    // its original case.
    CControlUI* control = CreateBuiltinControl(name);
    if (control == nullptr && callback_ != nullptr)
      control = callback_->CreateControl(child.name());
    if (control == nullptr) continue;
    // Held in a unique_ptr until it is attached or handed back, so every `continue` below destroys
    // a control that was not placed.
    std::unique_ptr<CControlUI> owned(control);

    if (manager_ != nullptr) {
      // The class defaults are applied before the element's own attributes, so the element's
      // attributes override them.
      const std::string defaults = manager_->GetDefaultAttributeList(control->GetClass());
      if (!defaults.empty()) control->ApplyAttributeList(defaults);
    }
    for (pugi::xml_attribute attr : child.attributes())
      control->SetAttribute(attr.name(), attr.value());

    // Children: containers take them; tree nodes take child nodes the same way.
    if (control->GetInterface("Container") != nullptr) {
      // Children are parsed after the attributes are set and before this control is attached to
      // its own parent, with this control as their parent.
      ParseChildren(child, control, include_depth, control_depth + 1);
    }
    // For later top-level controls, the `continue` lets `owned` destroy them.
    if (parent == nullptr) {
      // Without a parent only the first top-level control can be handed back.
      if (first != nullptr) continue;
      first = owned.release();
      continue;
    }
    // When attaching fails, the `continue` lets `owned` destroy the control.
    if (!AttachToParent(parent, control)) continue;
    // The container's Add has taken ownership, so the unique_ptr must let go.
    owned.release();
    if (first == nullptr) first = control;
  }
  return first;
}

}  // namespace korvane::toolkit
