// A row of a list, combo, tree or menu.
#pragma once

namespace korvane::toolkit {

class IListOwnerUI;

class IListItemUI {
 public:
  virtual ~IListItemUI() = default;
  virtual int GetIndex() const = 0;
  virtual void SetIndex(int index) = 0;
  virtual IListOwnerUI* GetOwner() const = 0;
  virtual void SetOwner(IListOwnerUI* owner) = 0;
  virtual bool IsSelected() const = 0;
  // Changes the row's own state only; selection through the owner raises the events.
  virtual void SetSelectedState(bool selected) = 0;
  // Asks the owner to select this row.
  virtual bool Select(bool take_focus = false) = 0;
};

}  // namespace korvane::toolkit
