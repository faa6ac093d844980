#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CATBaseUnknown.h"
#include "CATListOfCATUnicodeString.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorInt.h"
#include "VekComponent.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "VekLink.h"
#include "VekProperty.h"
#include "VekPropertyNames.h"
#include "VekPropertySet.h"
#include "VekSession.h"

namespace {

std::vector<std::string> texts(TYPVectorCATUnicodeString* vector) {
  std::vector<std::string> out;
  for (int i = 0; vector && i < vector->size(); ++i) out.push_back((*vector)[i].ConvertToUTF8());
  return out;
}

std::vector<int> ints(TYPVectorInt* vector) {
  std::vector<int> out;
  for (int i = 0; vector && i < vector->size(); ++i) out.push_back((*vector)[i]);
  return out;
}

const double kMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10.5, -2, 3, 1};

// A product whose last reference, let go, writes into a set: an owner's
// clean-up may come back to the set that is emptying.
class WritingProduct : public CATBaseUnknown {
 public:
  WritingProduct(VekPropertySet& set, int written) : _set(set), _written(written) {}
  ULONG Release() override {
    if (GetRefCount() == 1)
      for (int i = 0; i < _written; ++i) _set.addIntegerProperty(("Written_" + std::to_string(i)).c_str(), i);
    return CATBaseUnknown::Release();
  }

 private:
  VekPropertySet& _set;
  int _written;
};

}  // namespace

TEST(VekPropertySetTest, EachTypeReadsBackAndEveryOtherReaderGivesItsDefault) {
  VekPropertySet set;
  CATListValCATUnicodeString list;
  list.Append("x");
  list.Append("y");
  set.addStringProperty("s", "text");
  set.addIntegerProperty("i", 42);
  set.addBooleanProperty("b", 1);
  set.addMatrixProperty("m", kMatrix);
  set.addDynamicProperty("d", "K", "A", 0);
  set.addStringArrayProperty("sa", "one");
  set.addIntegerArrayProperty("ia", 7);
  set.addBooleanArrayProperty("ba", 5);
  set.addStringListProperty("sl", list);
  list.Append("z");  // the list was copied

  EXPECT_EQ(9, set.getPropertiesCount());
  EXPECT_EQ(CATUnicodeString("text"), set.getStringPropertyValue("s"));
  EXPECT_EQ(42, set.getIntegerPropertyValue("i"));
  EXPECT_EQ(1, set.getBooleanPropertyValue("b"));
  ASSERT_NE(nullptr, set.getMatrixPropertyValue("m"));
  EXPECT_EQ(10.5, set.getMatrixPropertyValue("m")[12]);
  EXPECT_EQ((std::vector<std::string>{"K", "A"}), texts(set.getDynamicPropertyValue("d")));
  EXPECT_EQ((std::vector<std::string>{"one"}), texts(set.getStringArrayProperty("sa")));
  EXPECT_EQ((std::vector<int>{7}), ints(set.getIntegerArrayProperty("ia")));
  EXPECT_EQ((std::vector<int>{5}), ints(set.getBooleanArrayProperty("ba")));
  ASSERT_NE(nullptr, set.getStringListProperty("sl"));
  EXPECT_EQ(2, set.getStringListProperty("sl")->Size());

  // A missing name, and a name of another type, give each reader's default.
  for (const char* name : {"missing", "b"}) {
    EXPECT_EQ(CATUnicodeString(), set.getStringPropertyValue(name)) << name;
    EXPECT_EQ(-1, set.getIntegerPropertyValue(name)) << name;
    EXPECT_EQ(nullptr, set.getMatrixPropertyValue(name)) << name;
    EXPECT_EQ(nullptr, set.getDynamicPropertyValue(name)) << name;
    EXPECT_EQ(nullptr, set.getStringArrayProperty(name)) << name;
    EXPECT_EQ(nullptr, set.getIntegerArrayProperty(name)) << name;
    EXPECT_EQ(nullptr, set.getBooleanArrayProperty(name)) << name;
    EXPECT_EQ(nullptr, set.getCATIProductPropertyValue(name)) << name;
    EXPECT_EQ(nullptr, set.getStringListProperty(name)) << name;
  }
  EXPECT_EQ(0, set.getBooleanPropertyValue("missing"));
  EXPECT_EQ(0, set.getBooleanPropertyValue("s"));
  EXPECT_EQ(1, set.isPropertyExist("b"));
  EXPECT_EQ(0, set.isPropertyExist("B"));  // names are compared exactly

  set.release();
  EXPECT_EQ(0, set.getPropertiesCount());
  EXPECT_EQ(-1, set.getIntegerPropertyValue("i"));
  set.addIntegerProperty("i", 1);  // usable again
  EXPECT_EQ(1, set.getIntegerPropertyValue("i"));
}

TEST(VekPropertySetTest, AddingASingleValueReplacesTheNameWhateverItsType) {
  VekPropertySet set;
  set.addStringProperty("Name", "text");
  set.addIntegerProperty("Name", 3);
  EXPECT_EQ(1, set.getPropertiesCount());
  EXPECT_EQ(2, set.getPropertyTypeByIndex(0));
  EXPECT_EQ(CATUnicodeString(), set.getStringPropertyValue("Name"));
  EXPECT_EQ(3, set.getIntegerPropertyValue("Name"));

  // An array under a name of another type becomes a new array.
  set.addStringArrayProperty("Name", "a");
  EXPECT_EQ(6, set.getPropertyTypeByIndex(0));
  EXPECT_EQ((std::vector<std::string>{"a"}), texts(set.getStringArrayProperty("Name")));
}

TEST(VekPropertySetTest, ArraysAppendEveryElementAndCanBeEmptied) {
  VekPropertySet set;
  set.addStringArrayProperty("a", "x");
  set.addStringArrayProperty("a", "x");
  set.addIntegerArrayProperty("i", 1);
  set.addIntegerArrayProperty("i", 2);
  set.addBooleanArrayProperty("b", 0);
  set.addBooleanArrayProperty("b", 1);
  EXPECT_EQ((std::vector<std::string>{"x", "x"}), texts(set.getStringArrayProperty("a")));
  EXPECT_EQ((std::vector<int>{1, 2}), ints(set.getIntegerArrayProperty("i")));
  EXPECT_EQ((std::vector<int>{0, 1}), ints(set.getBooleanArrayProperty("b")));

  EXPECT_EQ(1, set.clearStringArrayProperty("a"));
  EXPECT_EQ(1, set.isPropertyExist("a"));
  EXPECT_EQ(0, set.getStringArrayProperty("a")->size());
  EXPECT_EQ(0, set.clearStringArrayProperty("i"));
  EXPECT_EQ(0, set.clearStringArrayProperty("missing"));
}

TEST(VekPropertySetTest, DynamicListsUpdateOrAppendPairs) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> before;
    const char* key;
    const char* value;
    unsigned char overwrite;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {{{"K", "A"}}, "K", "B", 0, {"K", "A"}},
      {{{"K", "A"}}, "K", "B", 1, {"K", "B"}},
      {{{"K", "A"}}, "J", "B", 0, {"K", "A", "J", "B"}},
      {{{"K", "A"}, {"K", "C"}}, "K", "B", 1, {"K", "B", "K", "B"}},
      {{{"A", "K"}}, "K", "B", 1, {"A", "K", "K", "B"}},  // a value equal to the key is no name
  };
  for (const Case& c : cases) {
    VekPropertySet set;
    for (const auto& pair : c.before) {
      // Built pair by pair, without ever matching an earlier name.
      TYPVectorCATUnicodeString* list = set.getDynamicPropertyValue("d");
      if (!list) {
        set.addDynamicProperty("d", pair.first, pair.second, 0);
      } else {
        list->push_back(pair.first);
        list->push_back(pair.second);
      }
    }
    set.addDynamicProperty("d", c.key, c.value, c.overwrite);
    EXPECT_EQ(c.after, texts(set.getDynamicPropertyValue("d"))) << c.key << c.value << int(c.overwrite);
  }
}

TEST(VekPropertySetTest, PositionsFollowTheMapAndGiveDefaultsOutsideIt) {
  VekPropertySet set;
  EXPECT_EQ(CATUnicodeString(), set.getPropertyNameByIndex(0));
  EXPECT_EQ(-1, set.getPropertyTypeByIndex(0));
  set.addStringProperty("s", "v");
  set.addIntegerProperty("i", 9);
  set.addBooleanProperty("b", 1);
  set.addMatrixProperty("m", kMatrix);
  int count = set.getPropertiesCount();
  ASSERT_EQ(4, count);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    CATUnicodeString name = set.getPropertyNameByIndex(i);
    names.push_back(name.ConvertToUTF8());
    EXPECT_EQ(set.getProperty(name), set.getProperty(i));
    EXPECT_EQ(set.getStringPropertyValue(name), set.getStringPropertyByIndex(i));
    EXPECT_EQ(set.getIntegerPropertyValue(name), set.getIntegerPropertyByIndex(i));
    EXPECT_EQ(set.getBooleanPropertyValue(name), set.getBooleanPropertyByIndex(i));
    EXPECT_EQ(set.getMatrixPropertyValue(name), set.getMatrixPropertyByIndex(i));
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"b", "i", "m", "s"}), names);
  for (int outside : {count, -1}) {
    EXPECT_EQ(CATUnicodeString(), set.getPropertyNameByIndex(outside));
    EXPECT_EQ(-1, set.getPropertyTypeByIndex(outside));
    EXPECT_EQ(CATUnicodeString(), set.getStringPropertyByIndex(outside));
    EXPECT_EQ(-1, set.getIntegerPropertyByIndex(outside));
    EXPECT_EQ(0, set.getBooleanPropertyByIndex(outside));
    EXPECT_EQ(nullptr, set.getMatrixPropertyByIndex(outside));
    EXPECT_EQ(nullptr, set.getProperty(outside));
  }
}

// What enumerates a set by position (print among them) sees the order of a map
// keyed by the same names: through its growth, a replacement by another type
// (which moves), one of the same type (which stays), clear and release.
TEST(VekPropertySetTest, PositionsAreThoseOfAMapKeyedByTheSameNames) {
  VekPropertySet set;
  auto map = std::make_unique<TYPMapCATUnicodeStringPVoid>("reference", 16);
  int object = 0;
  auto add = [&](const std::string& name, bool asInteger) {
    if (asInteger)
      set.addIntegerProperty(name.c_str(), 1);
    else
      set.addStringProperty(name.c_str(), "v");
  };
  auto addToMap = [&](const std::string& name) {
    if (map->find(name.c_str(), CATUnicodeString())) map->erase(name.c_str());
    map->insert(name.c_str(), &object, "tag");
  };
  auto expectSameOrder = [&](const char* phase) {
    std::vector<std::string> expected, actual;
    for (TYPMapCATUnicodeStringPVoidIterator it = map->beginIterator(); !it.end(); it.next())
      expected.push_back(it.getKey().ConvertToUTF8());
    for (int i = 0; i < set.getPropertiesCount(); ++i)
      actual.push_back(set.getPropertyNameByIndex(i).ConvertToUTF8());
    EXPECT_EQ(expected, actual) << phase;
  };
  for (int i = 0; i < 40; ++i) {
    add("Name_" + std::to_string(i * 7), false);
    addToMap("Name_" + std::to_string(i * 7));
  }
  expectSameOrder("grown past two names a bucket");
  for (int i : {0, 5, 21}) {
    add("Name_" + std::to_string(i * 7), true);  // another type: a new property
    addToMap("Name_" + std::to_string(i * 7));
  }
  add("Name_14", false);  // the same type: it keeps its place
  expectSameOrder("replaced");
  EXPECT_EQ(1, set.getIntegerPropertyValue("Name_35"));
  // Grown and reordered, every name still finds its own property, and no other.
  for (int i = 0; i < 40; ++i) {
    const std::string name = "Name_" + std::to_string(i * 7);
    const bool integer = i == 0 || i == 5 || i == 21;
    EXPECT_EQ(integer ? 1 : -1, set.getIntegerPropertyValue(name.c_str())) << name;  // -1: a text
    EXPECT_EQ(set.isPropertyExist(name.c_str()), 1) << name;
  }
  EXPECT_EQ(set.isPropertyExist("Name_1"), 0);

  set.clear();
  map->clear();
  for (int i = 0; i < 12; ++i) {
    add("After_" + std::to_string(i), i % 2 == 0);
    addToMap("After_" + std::to_string(i));
  }
  expectSameOrder("cleared: the buckets stay as they grew");

  set.release();
  map = std::make_unique<TYPMapCATUnicodeStringPVoid>("reference", 16);
  for (int i = 0; i < 12; ++i) {
    add("After_" + std::to_string(i), false);
    addToMap("After_" + std::to_string(i));
  }
  expectSameOrder("released: as new");
}

// After every change, while the table grows through its sizes and past those
// found by bucket, each name reads its own value and an absent one reads none.
TEST(VekPropertySetTest, EveryNameIsFoundAfterEachChangeAsTheTableGrows) {
  VekPropertySet set;
  std::vector<int> values;
  for (int i = 0; i < 150; ++i) {
    set.addIntegerProperty(("Grown_" + std::to_string(i)).c_str(), i);
    values.push_back(i);
    if (i % 4 == 3) {
      // Another name's value changes type and back: it leaves its place and takes its bucket's end.
      const int other = i / 2;
      const std::string name = "Grown_" + std::to_string(other);
      set.addStringProperty(name.c_str(), "text");
      set.addIntegerProperty(name.c_str(), -other - 10);
      values[static_cast<size_t>(other)] = -other - 10;
    }
    for (int j = 0; j <= i; ++j)
      ASSERT_EQ(values[static_cast<size_t>(j)],
                set.getIntegerPropertyValue(("Grown_" + std::to_string(j)).c_str()))
          << "Grown_" << j << " after " << i;
    ASSERT_EQ(0, set.isPropertyExist(("Grown_" + std::to_string(i + 1)).c_str())) << i;
    ASSERT_EQ(i + 1, set.getPropertiesCount());
  }
}

// Names come as constants, as copies and as texts made for one call (whose
// memory the next one may reuse): each finds its own property.
TEST(VekPropertySetTest, ANameIsFoundWhateverTextCarriesIt) {
  VekPropertySet set;
  const CATUnicodeString constant("Kept_Name");
  set.addIntegerProperty(constant, 7);
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < 200; ++i) {
      const std::string name = "Name_" + std::to_string(i);
      if (round == 0) set.addIntegerProperty(name.c_str(), i);
      EXPECT_EQ(i, set.getIntegerPropertyValue(name.c_str())) << name;
      EXPECT_EQ(-1, set.getIntegerPropertyValue(("Other_" + std::to_string(i)).c_str()));
      EXPECT_EQ(7, set.getIntegerPropertyValue(CATUnicodeString(constant)));
      EXPECT_EQ(7, set.getIntegerPropertyValue("Kept_Name"));
    }
  EXPECT_EQ(201, set.getPropertiesCount());
  // A name carried by more kept texts than it holds as its own: a reader's
  // constant finds it call after call, as a text made for the call does.
  set.addIntegerProperty("Many_Texts", 5);
  std::vector<CATUnicodeString> kept;
  for (int i = 0; i < 8; ++i) {
    kept.emplace_back("Many_Texts");
    EXPECT_EQ(5, set.getIntegerPropertyValue(kept.back())) << i;
  }
  const CATUnicodeString reader("Many_Texts");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(5, set.getIntegerPropertyValue(reader)) << i;
    EXPECT_EQ(5, set.getIntegerPropertyValue("Many_Texts")) << i;
    EXPECT_EQ(-1, set.getIntegerPropertyValue("Many_Texts_")) << i;
  }
}

// A reader's text found unknown is found once another text gives the name,
// in this thread or in one handed over from.
TEST(VekPropertySetTest, ATextFoundUnknownIsFoundOnceItsNameIsGiven) {
  VekPropertySet set;
  const CATUnicodeString reader("Given_Later");
  EXPECT_EQ(-1, set.getIntegerPropertyValue(reader));
  EXPECT_EQ(nullptr, VekPropertyNames::find(reader));
  set.addIntegerProperty(CATUnicodeString("Given_") + "Later", 3);
  EXPECT_EQ(3, set.getIntegerPropertyValue(reader));
  EXPECT_EQ(VekPropertyNames::intern(reader), VekPropertyNames::find(reader));

  const CATUnicodeString late("Given_By_Another_Thread");
  EXPECT_EQ(nullptr, VekPropertyNames::find(late));
  VekPropertySet other;
  std::thread([&other] {
    other.addIntegerProperty(CATUnicodeString("Given_By_Another_") + "Thread", 4);
  }).join();
  EXPECT_EQ(4, other.getIntegerPropertyValue(late));
  EXPECT_NE(nullptr, VekPropertyNames::find(late));
}

// A set's property names itself by the model's text of the name, takes
// another name and gives it back as any property does, and the model's text
// stays whole after the property goes.
TEST(VekPropertySetTest, APropertyOfASetNamesItselfAndTakesAnotherName) {
  const CATUnicodeString made = CATUnicodeString("Renamed_") + "Later";
  CATUnicodeString first;
  {
    VekPropertySet set;
    set.addIntegerProperty(made, 1);
    VekProperty* property = set.getProperty("Renamed_Later");
    ASSERT_NE(nullptr, property);
    first = property->get_Name();
    EXPECT_EQ(made, first);
    property->set_Name("Other_Name");
    EXPECT_EQ(CATUnicodeString("Other_Name"), property->get_Name());
    set.addIntegerProperty("Renamed_Later_Too", 2);
    set.getProperty("Renamed_Later_Too")->set_Name(first);
    EXPECT_EQ(first, set.getProperty("Renamed_Later_Too")->get_Name());
    set.clear();
    set.addIntegerProperty(first, 5);
    EXPECT_EQ(first, set.getPropertyNameByIndex(0));
  }
  EXPECT_EQ(CATUnicodeString("Renamed_Later"), VekPropertyNames::intern(made)->text);
  EXPECT_EQ(CATUnicodeString("Renamed_Later"), first);
  VekPropertySet again;
  again.addIntegerProperty("Renamed_Later", 6);
  EXPECT_EQ(CATUnicodeString("Renamed_Later"), again.getPropertyNameByIndex(0));
}

// The readers by a resolved name answer as those by text, and borrow the text.
TEST(VekPropertySetTest, AResolvedNameReadsWhatItsTextReads) {
  VekPropertySet set;
  set.addStringProperty("s", "text");
  set.addIntegerProperty("i", 42);
  set.addBooleanProperty("b", 1);
  const VekPropertyName* none = nullptr;
  for (const VekPropertyName* name :
       {VekPropertyNames::intern("s"), VekPropertyNames::intern("i"), VekPropertyNames::intern("b"),
        VekPropertyNames::intern("never_set"), none}) {
    const CATUnicodeString text = name ? name->text : CATUnicodeString("never_set");
    const CATUnicodeString* found = set.findString(name);
    EXPECT_EQ(set.getStringPropertyValue(text), found ? *found : CATUnicodeString()) << text.CastToCharPtr();
    EXPECT_EQ(set.getIntegerPropertyValue(text), set.findInteger(name)) << text.CastToCharPtr();
    EXPECT_EQ(set.getBooleanPropertyValue(text), set.findBoolean(name)) << text.CastToCharPtr();
  }
  const CATUnicodeString* found = set.findString(VekPropertyNames::intern("s"));
  ASSERT_NE(nullptr, found);
  set.addStringProperty("s", "changed");  // the text is the property's own
  EXPECT_EQ(CATUnicodeString("changed"), *found);
  EXPECT_EQ(nullptr, VekPropertySet().findString(VekPropertyNames::intern("s")));
}

// A text, an integer or a boolean is written where the property keeps it; a
// value given to the property itself replaces it.
TEST(VekPropertySetTest, AValueKeptInThePropertyIsReplacedAndFreedLikeAnyOther) {
  VekPropertySet set;
  set.addStringProperty("s", "first");
  auto* text = static_cast<CATUnicodeString*>(set.getProperty("s")->get_Value());
  set.addStringProperty("s", "second");
  EXPECT_EQ(text, set.getProperty("s")->get_Value());
  EXPECT_EQ(CATUnicodeString("second"), *text);
  set.getProperty("s")->set_Value(new CATUnicodeString("given"));
  EXPECT_EQ(CATUnicodeString("given"), set.getStringPropertyValue("s"));
  set.addIntegerProperty("i", 1);
  set.addIntegerProperty("i", 2);
  EXPECT_EQ(2, set.getIntegerPropertyValue("i"));
  set.addBooleanProperty("i", 1);  // another type under the name
  EXPECT_EQ(-1, set.getIntegerPropertyValue("i"));
  EXPECT_EQ(1, set.getBooleanPropertyValue("i"));
  set.addStringProperty("i", "text again");
  EXPECT_EQ(CATUnicodeString("text again"), set.getStringPropertyValue("i"));
  EXPECT_EQ(0, set.getBooleanPropertyValue("i"));
}

// Matrices, however many a set holds (in its own room or past it), read back
// their own values; a new matrix under the name is written where the old one
// was, a given value replaces it, and clearing or releasing the set keeps
// the answers of the matrices made after.
TEST(VekPropertySetTest, MatricesKeepTheirValuesWhereverTheSetKeepsThem) {
  VekPropertySet set;
  auto matrixOf = [](int seed) {
    std::vector<double> values(16);
    for (int i = 0; i < 16; ++i) values[static_cast<size_t>(i)] = seed * 100 + i;
    return values;
  };
  auto fill = [&](int count) {
    for (int i = 0; i < count; ++i) {
      const std::string name = "M_" + std::to_string(i);
      set.addMatrixProperty(name.c_str(), matrixOf(i).data());
      if (i % 2) set.addStringProperty(("S_" + std::to_string(i)).c_str(), name.c_str());
    }
    for (int i = 0; i < count; ++i) {
      const double* values = set.getMatrixPropertyValue(("M_" + std::to_string(i)).c_str());
      ASSERT_NE(nullptr, values) << i;
      EXPECT_EQ(matrixOf(i), std::vector<double>(values, values + 16)) << i;
    }
  };
  fill(40);
  double* kept = set.getMatrixPropertyValue("M_3");
  set.addMatrixProperty("M_3", matrixOf(77).data());
  EXPECT_EQ(kept, set.getMatrixPropertyValue("M_3"));
  EXPECT_EQ(matrixOf(77), std::vector<double>(kept, kept + 16));
  set.addMatrixProperty("M_3", kept);  // its own values
  EXPECT_EQ(matrixOf(77), std::vector<double>(kept, kept + 16));
  set.addMatrixProperty("M_4", nullptr);
  EXPECT_EQ(std::vector<double>(16, 0.0),
            std::vector<double>(set.getMatrixPropertyValue("M_4"), set.getMatrixPropertyValue("M_4") + 16));
  auto* given = new double[16]();
  given[0] = 5;
  set.getProperty("M_5")->set_Value(given);
  EXPECT_EQ(given, set.getMatrixPropertyValue("M_5"));
  set.addStringProperty("M_6", "text");  // another type under the name
  EXPECT_EQ(nullptr, set.getMatrixPropertyValue("M_6"));
  for (int round = 0; round < 3; ++round) {  // the rooms of the matrices serve again
    set.clear();
    fill(12);
  }
  set.release();
  fill(25);
}

// A property stays where it was made while many others are made, replaced
// (their room serving again) and cleared around it.
TEST(VekPropertySetTest, APropertyKeepsItsPlaceWhileOthersComeAndGo) {
  VekPropertySet set;
  auto fill = [&set](int count) {
    for (int i = 0; i < count; ++i) {
      const std::string name = "P_" + std::to_string(i);
      set.addStringProperty(name.c_str(), name.c_str());
      if (i % 3 == 0) set.addIntegerProperty(name.c_str(), i);  // another type: a new property
    }
    for (int i = 0; i < count; ++i) {
      const std::string name = "P_" + std::to_string(i);
      if (i % 3 == 0)
        EXPECT_EQ(i, set.getIntegerPropertyValue(name.c_str())) << name;
      else
        EXPECT_EQ(CATUnicodeString(name.c_str()), set.getStringPropertyValue(name.c_str())) << name;
    }
  };
  set.addStringProperty("first", "kept");
  const CATUnicodeString* first = set.findString(VekPropertyNames::intern("first"));
  ASSERT_NE(nullptr, first);
  fill(300);
  EXPECT_EQ(CATUnicodeString("kept"), *first);
  EXPECT_EQ(301, set.getPropertiesCount());
  set.clear();
  fill(40);
  EXPECT_EQ(40, set.getPropertiesCount());
  set.release();
  fill(10);
  EXPECT_EQ(10, set.getPropertiesCount());
}

// Sets of one kind of owner take the room that the kind's sets have needed:
// their answers and order are those of a set without the hint, however many
// properties each one gets, and the room settles at what the kind needs.
TEST(VekPropertySetTest, SetsSharingARoomHintAnswerAsAnyOther) {
  VekPropertySet::RoomsHint hint;
  auto fill = [](VekPropertySet& set, int count) {
    for (int i = 0; i < count; ++i) {
      const std::string name = "Kind_" + std::to_string(i * 5);
      set.addStringProperty(name.c_str(), name.c_str());
      if (i % 4 == 1) set.addIntegerProperty(name.c_str(), i);  // another type: a new property
    }
  };
  for (int count : {17, 3, 17, 17, 40, 17}) {
    VekPropertySet hinted, plain;
    hinted.set_RoomsHint(&hint);
    hinted.addStringProperty("first", "kept");
    const CATUnicodeString* first = hinted.findString(VekPropertyNames::intern("first"));
    ASSERT_NE(nullptr, first);
    plain.addStringProperty("first", "kept");
    fill(hinted, count);
    fill(plain, count);
    EXPECT_EQ(CATUnicodeString("kept"), *first) << count;
    ASSERT_EQ(plain.getPropertiesCount(), hinted.getPropertiesCount()) << count;
    for (int i = 0; i < plain.getPropertiesCount(); ++i) {
      EXPECT_EQ(plain.getPropertyNameByIndex(i), hinted.getPropertyNameByIndex(i)) << count << " " << i;
      EXPECT_EQ(plain.getPropertyTypeByIndex(i), hinted.getPropertyTypeByIndex(i)) << count << " " << i;
      EXPECT_EQ(plain.getStringPropertyByIndex(i), hinted.getStringPropertyByIndex(i)) << count << " " << i;
      EXPECT_EQ(plain.getIntegerPropertyByIndex(i), hinted.getIntegerPropertyByIndex(i)) << count << " " << i;
    }
  }
  // Room for the 18 properties of the most sets, raised by the set of 41 to no
  // more than half as much again; another set of 18 takes it as it is.
  const uint32_t settled = hint.rooms.load();
  EXPECT_GE(settled, 18u);
  EXPECT_LE(settled, 61u);
  VekPropertySet again;
  again.set_RoomsHint(&hint);
  fill(again, 17);
  EXPECT_EQ(settled, hint.rooms.load());
}

TEST(VekPropertySetTest, AProductPropertyHoldsOneReferenceForItsLife) {
  auto* product = new CATBaseUnknown();
  {
    VekLink link;
    link.addCATIProductProperty("p", product);
    EXPECT_EQ(2u, product->GetRefCount());
    EXPECT_EQ(product, link.getCATIProductProperty("p"));
    link.addCATIProductProperty("none", nullptr);
    EXPECT_EQ(nullptr, link.getCATIProductProperty("none"));
    EXPECT_EQ(2, link.getPropertiesCount());

    link.addStringProperty("p", "replaced");  // replacing releases
    EXPECT_EQ(1u, product->GetRefCount());
    link.addCATIProductProperty("p", product);
    EXPECT_EQ(2u, product->GetRefCount());
  }  // the link's properties die with it
  EXPECT_EQ(1u, product->GetRefCount());
  product->Release();
}

TEST(VekPropertySetTest, APropertyWrittenAsTheSetIsClearedStaysInIt) {
  // Sets of a few and of many properties; a few or many written back.
  for (int held : {3, 30})
    for (int written : {1, 20}) {
      VekPropertySet set;
      for (int i = 0; i < held; ++i) {
        const std::string name = "Held_" + std::to_string(i);
        if (i == held / 2) {
          auto* product = new WritingProduct(set, written);
          set.addCATIProductProperty(name.c_str(), product);
          product->Release();
        } else {
          set.addStringProperty(name.c_str(), name.c_str());
        }
      }
      set.clear();
      EXPECT_EQ(written, set.getPropertiesCount()) << held << " " << written;
      for (int i = 0; i < written; ++i)
        EXPECT_EQ(i, set.getIntegerPropertyValue(("Written_" + std::to_string(i)).c_str()))
            << held << " " << written << " " << i;
      EXPECT_EQ(0, set.isPropertyExist("Held_0"));
    }
}

TEST(VekPropertySetTest, OwnersWithoutAPropertySetAnswerTheDefaults) {
  VekComponent component;
  EXPECT_EQ(0, component.getPropertiesCount());
  EXPECT_EQ(CATUnicodeString(), component.getPropertyNameByIndex(0));
  EXPECT_EQ(-1, component.getPropertyTypeByIndex(0));
  EXPECT_EQ(CATUnicodeString(), component.getStringProperty("x"));
  EXPECT_EQ(-1, component.getIntegerProperty("x"));
  EXPECT_EQ(0, component.getBooleanProperty("x"));
  EXPECT_EQ(nullptr, component.getMatrixProperty("x"));
  EXPECT_EQ(nullptr, component.getDynamicProperty("x"));
  EXPECT_EQ(nullptr, component.getStringArrayProperty("x"));
  EXPECT_EQ(nullptr, component.getStringListProperty("x"));

  VekSession session;
  EXPECT_EQ(0, session.getPropertiesCount());
  EXPECT_EQ(-1, session.getPropertyTypeByIndex(0));
  EXPECT_EQ(-1, session.getIntegerProperty("x"));
  EXPECT_EQ(nullptr, session.getIntegerArrayProperty("x"));
  // The session's dynamic add never overwrites.
  session.addDynamicProperty("d", "K", "A");
  session.addDynamicProperty("d", "K", "B");
  EXPECT_EQ((std::vector<std::string>{"K", "A"}), texts(session.getDynamicProperty("d")));
}

TEST(VekPropertySetTest, DumpsEveryTypeInBothStyles) {
  VekPropertySet set;
  EXPECT_EQ(CATUnicodeString(), set.print(0));  // no map yet
  CATListValCATUnicodeString list;
  list.Append("p");
  list.Append("q");
  set.addMatrixProperty("m", kMatrix);
  const struct {
    const char* name;
    std::function<void(VekPropertySet&)> add;
    const char* value;
  } cases[] = {
      {"s", [](VekPropertySet& s) { s.addStringProperty("s", "a <b>"); }, "a <b>"},
      {"i", [](VekPropertySet& s) { s.addIntegerProperty("i", -12); }, "-12"},
      {"t", [](VekPropertySet& s) { s.addBooleanProperty("t", 2); }, "TRUE"},
      {"f", [](VekPropertySet& s) { s.addBooleanProperty("f", 0); }, "FALSE"},
      {"d",
       [](VekPropertySet& s) {
         s.addDynamicProperty("d", "K", "A", 0);
         s.addDynamicProperty("d", "J", "B", 0);
       },
       "[K] A [J] B "},
      {"sa",
       [](VekPropertySet& s) {
         s.addStringArrayProperty("sa", "x");
         s.addStringArrayProperty("sa", "y");
       },
       "[0] x [1] y "},
      {"ia",
       [](VekPropertySet& s) {
         s.addIntegerArrayProperty("ia", 4);
         s.addIntegerArrayProperty("ia", 5);
       },
       "[0] 4 [1] 5 "},
      {"ba",
       [](VekPropertySet& s) {
         s.addBooleanArrayProperty("ba", 3);
         s.addBooleanArrayProperty("ba", 0);
       },
       "[0] TRUE [1] FALSE "},
      {"sl", [list](VekPropertySet& s) { s.addStringListProperty("sl", list); }, "[1] p [2] q "},
      {"pr", [](VekPropertySet& s) { s.addCATIProductProperty("pr", nullptr); }, "!!unknown property type!!"},
  };
  for (const auto& c : cases) {
    VekPropertySet one;
    c.add(one);
    std::string name = c.name;
    std::string padded = name + std::string(40 - name.size(), ' ');
    EXPECT_EQ("\t" + padded + "\t|\t" + c.value + "\n", one.print(0).ConvertToUTF8()) << c.name;
    std::string xml = one.print(1).ConvertToUTF8();
    std::string head = "\t\t\t\t<Attribute Id=\"";
    ASSERT_EQ(0u, xml.find(head)) << xml;
    size_t idEnd = xml.find('"', head.size());
    EXPECT_GT(idEnd, head.size());  // a fresh identifier
    EXPECT_EQ("\" InitialValue=\"" + std::string(c.value) + "\" Name=\"" + name + "\"/>\n", xml.substr(idEnd))
        << c.name;
    EXPECT_EQ("unknown style", one.print(2).ConvertToUTF8());
  }
  std::string matrix = set.print(0).ConvertToUTF8();
  EXPECT_NE(std::string::npos, matrix.find("|\t[0] 1 [1] 0 ")) << matrix;
  EXPECT_NE(std::string::npos, matrix.find("[12] 10.5 [13] -2 [14] 3 [15] 1 \n")) << matrix;
}

TEST(VekPropertySetTest, DumpCutsLongNamesToFortyCharacters) {
  VekPropertySet set;
  std::string name45 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRS";
  ASSERT_EQ(45u, name45.size());
  set.addIntegerProperty(name45.c_str(), 1);
  EXPECT_EQ("\t" + name45.substr(0, 40) + "\t|\t1\n", set.print(0).ConvertToUTF8());
  set.addIntegerProperty("two", 2);
  EXPECT_EQ("unknown styleunknown style", set.print(7).ConvertToUTF8());
}
