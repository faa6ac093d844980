// Tests that build a model in memory: each test gets a fresh plain session, and
// the fixture destroys at its end every component handed to own() or
// registered in the session, and every relation link registered on them, once,
// as the model's teardown does.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "RQ3TestSupport.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPVekLink.h"
#include "VekComponent.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekItem.h"
#include "VekLink.h"
#include "VekSession.h"
#include "VekWorkSpace.h"

// A work space as the CATIA side builds it: it files its item (WSP_ITEM) itself.
class TestWorkSpace : public VekWorkSpace {
 public:
  explicit TestWorkSpace(const char* uid) { set_UID(uid); }
  using VekComponent::addChildrenComponent;
  void linkItem(VekItem* item) { addChildrenComponent(item, 22); }
};

class VekModelTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    rq3test::TempDirTest::SetUp();
    VekSession::removeInstance();
    session = VekSession::getInstance();
  }

  void TearDown() override {
    session = VekSession::getInstance();
    ownRegistered<VekDocument>(session->getDocuments());
    ownRegistered<VekFile>(session->getFiles());
    ownRegistered<VekItem>(session->getItems());
    ownRegistered<VekWorkSpace>(session->getWorkSpaces());
    std::set<VekLink*> links;
    for (VekComponent* component : _components) {
      TYPVectorPVekLink found;
      component->getAllLinks(found);
      for (int i = 0; i < found.size(); ++i) links.insert(found[i]);
    }
    for (VekLink* link : links) delete link;
    for (auto& destroy : _destroyers) destroy();
    VekSession::removeInstance();
    rq3test::TempDirTest::TearDown();
  }

  // The fixture destroys the component (as its exact class) at the end.
  template <class T>
  T* own(T* component) {
    if (!component || !_owned.insert(component).second) return component;
    _components.push_back(component);
    _destroyers.push_back([component] { delete component; });
    return component;
  }

  // The keys of a map in its iteration order.
  static std::vector<std::string> keys(TYPMapCATUnicodeStringPVoid* map) {
    std::vector<std::string> out;
    if (!map) return out;
    for (TYPMapCATUnicodeStringPVoidIterator it = map->beginIterator(); !it.end(); it.next())
      out.push_back(it.getKey().ConvertToUTF8());
    return out;
  }

  static std::string utf8(const CATUnicodeString& text) { return text.ConvertToUTF8(); }

  VekSession* session = nullptr;

 private:
  template <class T>
  void ownRegistered(TYPMapCATUnicodeStringPVoid* map) {
    if (!map) return;
    for (TYPMapCATUnicodeStringPVoidIterator it = map->beginIterator(); !it.end(); it.next())
      own(static_cast<T*>(it.getObject()));
  }

  std::set<VekComponent*> _owned;
  std::vector<VekComponent*> _components;
  std::vector<std::function<void()>> _destroyers;
};
