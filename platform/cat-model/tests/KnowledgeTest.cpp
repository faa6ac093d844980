// Knowledge parameters of the model: valuation by type and unit, access and
// lock, names, what publishers publish, the factories, and all of it kept by
// the document's file.
#include <functional>
#include <string>
#include <vector>

#include "CATCkeGlobalFunctions.h"
#include "CATICkeMagnitude.h"
#include "CATICkeParameterSet.h"
#include "CATICkeParm.h"
#include "CATICkeParmFactory.h"
#include "CATICkeRelationFactory.h"
#include "CATIContainer.h"
#include "CATIDftDocumentServices.h"
#include "CATIDrawing.h"
#include "CATIParmPublisher.h"
#include "CATIPrdProperties.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATISpecObject.h"
#include "CATInit.h"
#include "ModelTest.h"
#include "RQ3TestSupport.h"

namespace {

// Parameters are declared through a session builder, loaded with their documents, then changed and
// read back through the model's knowledge interfaces. The tests fetch parameters as handles in
// publishing order, so positions in a list stand for the order of the declarations. Values are
// mostly compared as the text a parameter shows, since this covers type, unit and separator at
// once. The last test flattens whole documents to lines of text, saves them, starts a new session
// and expects the reopened files to give the same lines.
class KnowledgeTest : public ModelTest {
 protected:
  // The parameters a publisher publishes directly, in order.
  static std::vector<CATICkeParm_var> published(CATBaseUnknown* publisher) {
    std::vector<CATICkeParm_var> out;
    CATIParmPublisher_var p = CATBaseUnknown_var(publisher);
    // An object that is null or no publisher gives an empty list instead of a crash; callers
    // notice it through their size check or the throwing at(0).
    if (!p) return out;
    CATListValCATISpecObject_var children;
    // Direct children leave out what a nested set publishes; GetAllChildren, used in the publisher
    // test, goes down into nested sets.
    p->GetDirectChildren("CATICkeParm", children);
    // The CATIA list counts from 1 while the vector counts from 0, so child 1 becomes out[0]. The
    // handle conversion asks the child for its parameter interface.
    for (int i = 1; i <= children.Size(); ++i) out.push_back(CATICkeParm_var(children[i]));
    return out;
  }
  static std::vector<std::string> described(CATDocument* document) {
    std::vector<std::string> out;
    // One line per parameter, with optional parts added only when they apply. The Depth parameter
    // below gives "Pad.1|Pad.1\Depth|Length|10mm|3|shown"; an unset one has nothing between type
    // and access, as in "Count|Integer||3|locked|unset".
    for (const catmodel::ParameterRecord& r : catmodel::parameters(document)) {
      std::string line = r.publisher + "|" + r.name + "|" + r.type + "|" + r.shown + "|" +
                         std::to_string(r.access) + (r.locked ? "|locked" : "") +
                         (r.shownToUser ? "|shown" : "") + (r.valued ? "" : "|unset");
      // Allowed values come last because their number varies; they are the stored texts, so a
      // Length lists "0.75" and not "750mm".
      for (const std::string& v : r.listOfValues) line += "|" + v;
      out.push_back(line);
    }
    return out;
  }
  static CATIContainer_var rootContainer(CATDocument* document) {
    auto* container = static_cast<CATIContainer*>(document->GetRootContainer("CATIContainer"));
    CATIContainer_var handle(container);
    // The handle above has taken its own count, so the count from GetRootContainer can go now.
    // Releasing before the handle exists could leave it on a dead object.
    if (container) container->Release();
    return handle;
  }
};

TEST_F(KnowledgeTest, ParametersTakeValuesAsTheirTypeReadsThem) {
  struct Case {
    const char* type;
    // Value as the document stores it: a Length is in metres here, so "0.5" shows as 500mm.
    const char* stored;
    std::function<HRESULT(CATICkeParm*)> valuate;
    HRESULT result;
    // Text shown after the call; for a refused value it is still the stored one, which proves that
    // a failure changes nothing.
    const char* shown;
  };
  // Text must fit the type exactly, while numbers are converted: an Integer refuses "1.5" and
  // stays 3, but takes 4.6 as 5. For a Length, a bare number or text without a unit is in metres,
  // so "0.1" shows as 100mm, while ValuateFromString reads the unit, so "0.02m" shows as 20mm and
  // an angle is refused.
  const std::vector<Case> cases = {
      {"Integer", "3", [](CATICkeParm* p) { return p->Valuate(CATUnicodeString("12")); }, S_OK, "12"},
      {"Integer", "3", [](CATICkeParm* p) { return p->Valuate(CATUnicodeString("1.5")); }, E_FAIL, "3"},
      {"Integer", "3", [](CATICkeParm* p) { return p->Valuate(4.6); }, S_OK, "5"},
      {"Integer", "3", [](CATICkeParm* p) { return p->Valuate(CATCke::True); }, S_OK, "1"},
      {"Boolean", "false", [](CATICkeParm* p) { return p->Valuate(CATUnicodeString("TRUE")); }, S_OK, "true"},
      {"Boolean", "true", [](CATICkeParm* p) { return p->Valuate(CATUnicodeString("yes")); }, E_FAIL, "true"},
      {"Boolean", "true", [](CATICkeParm* p) { return p->Valuate(0); }, S_OK, "false"},
      {"Real", "1.5", [](CATICkeParm* p) { return p->Valuate(CATUnicodeString("2.25")); }, S_OK, "2.25"},
      {"Real", "1.5", [](CATICkeParm* p) { return p->Valuate(CATUnicodeString("2,25")); }, E_FAIL, "1.5"},
      {"Real", "1.5", [](CATICkeParm* p) { return p->Valuate(7); }, S_OK, "7"},
      {"Length", "0.5", [](CATICkeParm* p) { return p->ValuateFromString("12.5mm"); }, S_OK, "12.5mm"},
      {"Length", "0.5", [](CATICkeParm* p) { return p->ValuateFromString("0.02m"); }, S_OK, "20mm"},
      {"Length", "0.5", [](CATICkeParm* p) { return p->ValuateFromString("3deg"); }, E_FAIL, "500mm"},
      {"Length", "0.5", [](CATICkeParm* p) { return p->Valuate(CATUnicodeString("0.1")); }, S_OK, "100mm"},
      {"Length", "0.5", [](CATICkeParm* p) { return p->Valuate(0.25); }, S_OK, "250mm"},
      {"String", "a", [](CATICkeParm* p) { return p->Valuate(5); }, S_OK, "5"},
      {"String", "a", [](CATICkeParm* p) { return p->ValuateFromString("12.5mm"); }, S_OK, "12.5mm"},
  };
  catmodel::SessionBuilder b(dir());
  auto& part = b.part("Bracket.CATPart");
  auto& set = part.partFeature().parameterSet("Parameters.1");
  // Publishing in table order makes parameters[i] below belong to cases[i].
  for (size_t i = 0; i < cases.size(); ++i)
    set.publish("p" + std::to_string(i), cases[i].type, cases[i].stored);
  // Published after the table's parameters, so it is the extra one in the size check and the one
  // that back() returns.
  set.publish("locked", "String", "kept").locked();
  b.build();
  CATDocument* document = b.document(part);
  std::vector<CATICkeParm_var> parameters = published(catmodel::findFeature(document, "Parameters.1"));
  // Fatal on purpose: the loop and the fixed index below would read past the end of a shorter
  // list.
  ASSERT_EQ(parameters.size(), cases.size() + 1);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i) + " " + cases[i].type);
    EXPECT_EQ(cases[i].valuate(parameters[i]), cases[i].result);
    EXPECT_EQ(text(parameters[i]->Show()), cases[i].shown);
  }
  // Index 10 is the "12.5mm" row: 12.5 / 1000 = 0.0125 metres. A row inserted before it shifts
  // this index.
  EXPECT_NEAR(parameters[10]->Value()->AsReal(), 0.0125, 1e-15);  // a magnitude keeps its storage unit
  EXPECT_EQ(parameters.back()->Valuate(CATUnicodeString("new")), E_FAIL);
  EXPECT_EQ(text(parameters.back()->Show()), "kept");
  EXPECT_TRUE(document->IsDirty());
}

TEST_F(KnowledgeTest, UnitsConvertBetweenTheCurrentAndTheStorageUnit) {
  CATIParmDictionary_var dictionary = CATCkeGlobalFunctions::GetParmDictionary();
  CATICkeUnit_var mm = dictionary->FindUnit("mm"), m = dictionary->FindUnit("m");
  // Convert goes from the unit to the storage unit, 12.5 mm to 0.0125 m, and Inverse goes back.
  EXPECT_DOUBLE_EQ(mm->Convert(12.5), 0.0125);
  EXPECT_DOUBLE_EQ(mm->Inverse(0.0125), 12.5);
  // Show expects a number in the storage unit, so the same 0.0125 gives a different text for each
  // unit.
  EXPECT_EQ(text(mm->Show(0.0125)), "12.5mm");
  EXPECT_EQ(text(m->Show(0.0125)), "0.0125m");
  CATICkeMagnitude_var length = dictionary->FindMagnitude("Length");
  EXPECT_EQ(text(length->CurrentUnit()->Symbol()), "mm");
  EXPECT_EQ(text(length->StorageUnit()->Symbol()), "m");
  // A Length is held as a number but has a dimension, which is what sets it apart from the
  // dictionary's Real type.
  EXPECT_FALSE(CATICkeType_var(length)->IsPlainReal());
  EXPECT_TRUE(dictionary->GetRealType()->IsPlainReal());

  // The host writes and reads numbers with the locale's separator.
  rq3test::ScopedCommaLocale comma;
  // The same call gave "12.5mm" above. The locale object lives until the test ends, so the build
  // and the valuation below run with the comma too; checks that expect a point have to stay above
  // it.
  EXPECT_EQ(text(mm->Show(0.0125)), "12,5mm");
  catmodel::SessionBuilder b(dir());
  auto& part = b.part("Bracket.CATPart");
  part.partFeature().parameterSet("Parameters.1").publish("Width", "Length", "0.5");
  b.build();
  CATICkeParm_var width = published(catmodel::findFeature(b.document(part), "Parameters.1")).at(0);
  EXPECT_EQ(width->ValuateFromString("12,5mm"), S_OK);
  EXPECT_EQ(text(width->Show()), "12,5mm");
}

TEST_F(KnowledgeTest, PublishersKeepTheirChildrenInOrderAndNameNewParameters) {
  catmodel::SessionBuilder b(dir());
  auto& part = b.part("Bolt.CATPart");
  auto& set = part.partFeature().parameterSet("Parameters.1");
  set.publish("First", "String", "1");
  // The nested set stands between First and Last, so that the order of a deep listing can be told
  // from one that puts nested parameters at the end.
  set.parameterSet("Inner").publish("Deep", "Integer", "2");
  set.publish("Last", "String", "3");
  auto& other = b.part("Other.CATPart");
  b.build();
  CATDocument* document = b.document(part);
  CATIParmPublisher_var publisher = CATBaseUnknown_var(catmodel::findFeature(document, "Parameters.1"));
  CATListValCATISpecObject_var all;
  // The walk enters a nested set at its own place, which puts Deep second; published() would not
  // list it.
  publisher->GetAllChildren("CATICkeParm", all);
  std::vector<std::string> names;
  for (int i = 1; i <= all.Size(); ++i) names.push_back(text(CATICkeParm_var(all[i])->Name()));
  EXPECT_EQ(names, (std::vector<std::string>{"First", "Deep", "Last"}));

  // A new parameter belongs to the container's document and takes the
  // publisher's path when it is first published.
  CATIContainer_var container = rootContainer(document);
  CATICkeParmFactory_var factory = container;
  ASSERT_NE(factory, NULL_var);
  // Not published yet, so its name is the bare one it was created with.
  CATICkeParm_var note = factory->CreateString("Note", "n");
  EXPECT_EQ(text(note->Name()), "Note");
  CATIPrdProperties_var properties = CATBaseUnknown_var(catmodel::findProduct(document, ""));
  CATIParmPublisher* userProperties = nullptr;
  // The 1 asks for the publisher to be created, needed because this part was built without user
  // properties. The answer is counted and is released once the removals are checked.
  ASSERT_EQ(properties->GetUserProperties(userProperties, 1), S_OK);
  EXPECT_EQ(userProperties->Append(CATISpecObject_var(note)), S_OK);
  // Publishing put the path before the name, and the rename below replaces the last part alone,
  // leaving "Bolt\Properties\" in place.
  EXPECT_EQ(text(note->Name()), "Bolt\\Properties\\Note");
  EXPECT_EQ(publisher->Append(CATISpecObject_var(note)), E_FAIL);  // published already
  EXPECT_EQ(note->Rename("Memo"), S_OK);
  EXPECT_EQ(text(note->Name()), "Bolt\\Properties\\Memo");
  CATICkeParmFactory_var otherFactory = rootContainer(b.document(other));
  // A parameter made by another document's factory is refused, even though it has no publisher
  // yet.
  EXPECT_EQ(publisher->Append(CATISpecObject_var(otherFactory->CreateInteger("Stranger", 1))), E_FAIL);
  // Removal comes after the naming checks because it ends the parameter's life in the document: a
  // later valuation fails, and so does a second removal.
  EXPECT_EQ(userProperties->RemoveChild(CATISpecObject_var(note)), S_OK);
  EXPECT_EQ(note->Valuate(CATUnicodeString("gone")), E_FAIL);  // it left the document
  EXPECT_EQ(userProperties->RemoveChild(CATISpecObject_var(note)), E_FAIL);
  userProperties->Release();

  // Access modes and the lock.
  CATICkeParm_var first = CATICkeParm_var(all[1]);
  EXPECT_EQ(first->GetUserAccess(), CATICkeParm::ReadWrite);
  // The modes are numbers that described() prints: 1 for ReadOnly, 3 for ReadWrite, 4 for User. 2
  // is none of these and is refused.
  EXPECT_EQ(first->SetUserAccess(2), E_FAIL);
  EXPECT_EQ(first->SetUserAccess(CATICkeParm::User), S_OK);
  EXPECT_EQ(first->SetLocked(TRUE), S_OK);
  EXPECT_EQ(first->Valuate(CATUnicodeString("x")), E_FAIL);

  // A set made by the relation factory and published by the part feature is kept in its literals.
  CATICkeRelationFactory_var relations = container;
  CATISpecObject_var made = relations->CreateParameterSet("Parameters.2");
  ASSERT_NE(made, NULL_var);
  CATIParmPublisher_var partFeature = CATBaseUnknown_var(catmodel::findFeature(document, "Bolt"));
  ASSERT_EQ(partFeature->Append(made), S_OK);
  // A second Append of the same set has to fail without adding anything, or the list size checked
  // below would be 3.
  EXPECT_EQ(partFeature->Append(made), E_FAIL);
  CATISpecAttrAccess_var access = partFeature;
  CATISpecAttrKey* literals = access->GetAttrKey("_AttrForLiterals");
  ASSERT_NE(literals, nullptr);
  // Parameters.1 from the builder and the set just appended. The list counts from 1, so the new
  // one is at 2.
  EXPECT_EQ(access->GetListSize(literals), 2);
  CATISpecObject* second = access->GetSpecObject(literals, 2);
  EXPECT_EQ(text(second->GetName()), "Parameters.2");
  // The listed object still answers the parameter set interface, so the list holds the set itself
  // and not merely something with its name.
  EXPECT_NE(CATICkeParameterSet_var(CATBaseUnknown_var(second)), NULL_var);
  // Both the listed object and the attribute key were handed out with a count, which the caller
  // gives back.
  second->Release();
  literals->Release();
}

TEST_F(KnowledgeTest, TheDrawingsCurrentSetIsMadeOnceWhenItHasNone) {
  catmodel::SessionBuilder b(dir());
  auto& drawing = b.document("Plan.CATDrawing");
  drawing.sheet("Sheet.1");
  b.build();
  CATIDrawing* root = nullptr;
  ASSERT_EQ(b.document(drawing)->GetDrawing(IID_CATIDrawing, reinterpret_cast<void**>(&root)), S_OK);
  CATICkeFunctionFactory_var functions = CATCkeGlobalFunctions::GetFunctionFactory();
  CATBaseUnknown_var owner(root);
  // FALSE looks without creating. This has to come before the call with TRUE, which makes the set
  // and would hide a wrong creation here.
  EXPECT_EQ(functions->GetCurrentSet(CATICkeFunctionFactory::Parameter, owner, FALSE), NULL_var);
  CATIParmPublisher_var set = functions->GetCurrentSet(CATICkeFunctionFactory::Parameter, owner, TRUE);
  ASSERT_NE(set, NULL_var);
  EXPECT_EQ(text(CATISpecObject_var(set)->GetName()), "Parameters");
  // Asking again with TRUE finds the set made before and answers the same object.
  EXPECT_EQ(functions->GetCurrentSet(CATICkeFunctionFactory::Parameter, owner, TRUE), set);
  // The set is a member of the drawing's container.
  CATIContainer* container = CATISpecObject_var(owner)->GetFeatContainer();
  CATListValCATBaseUnknown_var* members = nullptr;
  ASSERT_EQ(container->ListMembersHere("CATICkeParameterSet", members), S_OK);
  // Exactly one member confirms that the second call with TRUE left no extra set behind.
  EXPECT_EQ(members->Size(), 1);
  // The call allocated the list, so the caller deletes it; the container and the drawing root are
  // counted and are released instead.
  delete members;
  container->Release();
  root->Release();
}

TEST_F(KnowledgeTest, KnowledgeSurvivesSavingAndReopening) {
  catmodel::SessionBuilder b(dir());
  auto& part = b.part("Bracket.CATPart");
  part.property("Material", "Steel");
  // Leaves the part feature needing an update, which the reopened document must still report as
  // IsUpToDate 0.
  part.partFeature().outdated();
  auto& set = part.partFeature().parameterSet("Parameters.1");
  set.publish("ItemID", "String", "A").listOfValues({"A", "B"});
  set.publish("Width", "Length", "0.5").access(CATICkeParm::ReadOnly).listOfValues({"0.5", "0.75"});
  // No value at all, which must come back as unset and not as 0.
  set.publishUnset("Count", "Integer").locked();
  auto& loose = part.parameterSet("Loose");
  // Loose publishes nothing, so described() has no line for it; the reopened part is asked for it
  // through this list.
  part.partFeature().list("_FtrList", {&loose});
  part.feature("Pad", "Pad.1").publish("Pad.1\\Depth", "Length", "0.01").shownToUser();
  auto& analysis = b.document("Case.CATAnalysis");
  analysis.analysisManager().parameterSet("Parameters.1").publish("Load", "Real", "2.5");
  auto& process = b.document("Line.CATProcess");
  process.process("Assemble").parameterSet("Parameters.1").publish("Station", "Integer", "4");
  auto& drawing = b.document("Plan.CATDrawing");
  drawing.drawingRoot().parameterSet("Parameters").publish("Drawing\\Title", "String", "Plan");
  b.open(part).open(analysis).open(process).open(drawing).build();

  // Changes made through the interfaces are kept as well.
  CATDocument* document = b.document(part);
  CATICkeParmFactory_var factory = rootContainer(document);
  CATICkeParm_var added = factory->CreateBoolean("Released", CATCke::True);
  CATISpecObject_var addedSpec(added);
  // The attribute has to exist with its type before a list can be written to it. The key is
  // counted and released after the write.
  CATISpecAttrKey* key = addedSpec->AddAttribute("ListOfValues", tk_list, tk_string);
  CATListValCATUnicodeString values;
  values.Append("yes");
  values.Append("no");
  CATISpecAttrAccess_var(added)->SetStringList(key, values);
  key->Release();
  // Appended after ItemID, Width and Count, so Released is the fourth expected line. In a
  // parameter set it keeps its bare name, unlike a user property.
  CATIParmPublisher_var(CATBaseUnknown_var(catmodel::findFeature(document, "Parameters.1")))
      ->Append(addedSpec);
  added->SetUserAccess(CATICkeParm::User);
  CATISpecObject_var pad = CATBaseUnknown_var(catmodel::findFeature(document, "Pad.1"));
  CATISpecAttrKey* ids = pad->AddAttribute("LinkIds", tk_list, tk_integer);
  CATRawCollint numbers;
  numbers.Append(7);
  numbers.Append(9);
  // described() does not print this attribute, so it is read back separately after the reopening.
  CATISpecAttrAccess_var(pad)->SetIntegerList(ids, numbers);
  ids->Release();

  // The part must stay first: before[0] and the branch for i == 0 rely on it.
  std::vector<CATDocument*> documents{document, b.document(analysis), b.document(process),
                                      b.document(drawing)};
  std::vector<std::vector<std::string>> before;
  std::vector<std::string> paths;
  for (CATDocument* d : documents) {
    // Texts are taken while the documents are still loaded, because nothing but strings is
    // compared after the reset.
    before.push_back(described(d));
    // The document type serves as the extension, for example "Copy.CATPart", so the four copies do
    // not overwrite one another.
    paths.push_back(dir() + "/Copy." + d->IsA());
    ASSERT_EQ(CATDocumentServices::SaveAs(*d, paths.back().c_str()), S_OK);
  }
  // Checking the part's lines literally guards against a description that is wrong in the same way
  // before and after. Width, stored as 0.5 and ReadOnly, gives "500mm|1" and then its stored
  // choices.
  EXPECT_EQ(before[0], (std::vector<std::string>{
                           "Parameters.1|ItemID|String|A|3|A|B",
                           "Parameters.1|Width|Length|500mm|1|0.5|0.75",
                           "Parameters.1|Count|Integer||3|locked|unset",
                           "Parameters.1|Released|Boolean|true|4|yes|no",
                           "Pad.1|Pad.1\\Depth|Length|10mm|3|shown",
                           "Bracket\\Properties|Bracket\\Properties\\Material|String|Steel|3",
                       }));
  // Without a new session, OpenDocument could answer the documents already loaded and the files
  // would not be read. From here on only the size of the documents vector is used, not its
  // pointers.
  catmodel::reset();
  CATSession* session = nullptr;
  ASSERT_EQ(Create_Session("again", session), S_OK);
  for (size_t i = 0; i < documents.size(); ++i) {
    CATDocument* reopened = nullptr;
    ASSERT_EQ(CATDocumentServices::OpenDocument(paths[i].c_str(), reopened), S_OK) << paths[i];
    EXPECT_EQ(described(reopened), before[i]) << paths[i];
    if (i == 0) {
      EXPECT_EQ(
          CATISpecObject_var(CATBaseUnknown_var(catmodel::findFeature(reopened, "Bracket")))->IsUpToDate(),
          0);
      CATISpecAttrAccess_var partAccess = CATBaseUnknown_var(catmodel::findFeature(reopened, "Bracket"));
      CATISpecAttrKey* list = partAccess->GetAttrKey("_FtrList");
      CATISpecObject* held = partAccess->GetSpecObject(list, 1);
      EXPECT_EQ(text(held->GetName()), "Loose");
      held->Release();
      list->Release();
      CATISpecAttrAccess_var padAccess = CATBaseUnknown_var(catmodel::findFeature(reopened, "Pad.1"));
      CATISpecAttrKey* linkIds = padAccess->GetAttrKey("LinkIds");
      CATRawCollint read;
      EXPECT_EQ(padAccess->GetIntegerList(linkIds, read), S_OK);
      // Both numbers must return in order, 7 then 9.
      EXPECT_EQ(read, numbers);
      linkIds->Release();
    }
  }
}

}  // namespace
