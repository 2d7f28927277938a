// korvane::PDF::ViewChangeCollection: the view changes a change of a form
// field's value leaves (the widgets to draw again), for a viewer to refresh.
// It owns its core collection: a copy is a new collection with the same
// content, and the destructor releases it.
#pragma once

#include <QVX.h>

#include "Headers/Common/Exception.h"

namespace korvane {
namespace PDF {

class ViewChangeCollection {
 public:
  ViewChangeCollection() : mp_collection(nullptr) { Check(QVX_ViewChangeCollectionCreate(&mp_collection)); }
  // Takes over a collection a core call returned.
  ViewChangeCollection(QVX_ViewChangeCollection collection) : mp_collection(collection) {}
  ViewChangeCollection(const ViewChangeCollection& other) : mp_collection(nullptr) {
    Check(QVX_ViewChangeCollectionCreate(&mp_collection));
    if (QVX_exception_ error = QVX_ViewChangeCollectionAssign(mp_collection, other.mp_collection)) {
      QVX_ViewChangeCollectionDestroy(mp_collection);
      mp_collection = nullptr;
      throw Common::Exception(error);
    }
  }
  ViewChangeCollection& operator=(const ViewChangeCollection& other) {
    Check(QVX_ViewChangeCollectionAssign(mp_collection, other.mp_collection));
    return *this;
  }
  ~ViewChangeCollection() {
    if (mp_collection) QVX_ViewChangeCollectionDestroy(mp_collection);
    mp_collection = nullptr;
  }

  QVX_ViewChangeCollection mp_collection;
};

}  // namespace PDF
}  // namespace korvane
