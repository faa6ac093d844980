// Editors on the model's side: the current editor, the UI-active object and
// closing, without a frame.
#include <algorithm>
#include <sstream>
#include <string>

#include "CATEventLoop.h"
#include "CATFrmEditor.h"
#include "CATPathElement.h"
#include "CATSession.h"
#include "ModelTest.h"

namespace {

class EditorTest : public ModelTest {};

TEST_F(EditorTest, ClosingTheEditorLetsTheSessionUnloadItsDocument) {
  catmodel::SessionBuilder b(dir());
  auto& part = b.part("Bracket.CATPart");
  b.open(b.document("Drawing1.CATDrawing").unsaved()).build();
  CATFrmEditor* editor = nullptr;
  ASSERT_EQ(GetPtrSession()->Open(path("Bracket.CATPart").c_str(), FALSE, &editor), S_OK);
  editor->Activate();
  EXPECT_EQ(CATFrmEditor::GetCurrentEditor(), editor);
  // Remove keeps a document an editor shows.
  EXPECT_EQ(CATDocumentServices::Remove(*b.document(part), 1), S_FALSE);

  editor->Close();
  EXPECT_TRUE(editor->IsClosed());
  EXPECT_EQ(editor->GetDocument(), nullptr);
  EXPECT_EQ(CATFrmEditor::GetCurrentEditor(), nullptr);
  EXPECT_TRUE(catmodel::editors().empty());
  EXPECT_EQ(catmodel::findDocument(path("Bracket.CATPart")), nullptr);
  EXPECT_EQ(catloop::runUntilIdle(), 1);  // the editor's delayed release
}

TEST_F(EditorTest, UIActiveObjectIsAPathTheEditorKeeps) {
  auto* editor = new CATFrmEditor;  // without document
  EXPECT_EQ(editor->GetDocument(), nullptr);
  auto* object = new CATBaseUnknown;
  auto* path = new CATPathElement(object);
  path->AddFatherElement(new CATBaseUnknown);  // counted by the path: released with it
  path->operator[](0)->Release();
  object->Release();
  editor->SetUIActiveObject(path);
  path->Release();
  ASSERT_NE(editor->GetUIActiveObject(), nullptr);
  EXPECT_EQ(editor->GetUIActiveObject()->GetSize(), 2);
  EXPECT_EQ((*editor->GetUIActiveObject())[1], object);
  EXPECT_EQ((*editor->GetUIActiveObject())[2], nullptr);
  CATFrmEditor::SetCurrentEditor(editor);
  editor->Release();  // never closed: it stops being current when it dies
  EXPECT_EQ(CATFrmEditor::GetCurrentEditor(), nullptr);
}

}  // namespace

// A part saved as STL through its editor: a real ASCII STL, one closed cube per
// body with mass properties (volume and centre of gravity, in millimetres),
// every facet's normal pointing out; only parts are saved so.
TEST_F(EditorTest, APartSavedAsStlIsAnAsciiStlOfItsBodies) {
  catmodel::SessionBuilder b(dir());
  catmodel::Inertia in;
  in.volume = 1e-6;  // 1000 mm3: an edge of 10 mm
  in.centre = {0.010, 0.0, -0.002};
  auto& part = b.part("Bracket.CATPart");
  part.body("PartBody").inertia(in);
  part.body("Sketches");  // no mass properties: no geometry
  auto& top = b.product("Top.CATProduct");
  top.instance(part, "Bracket.1");
  b.build();
  CATFrmEditor* editor = nullptr;
  ASSERT_EQ(GetPtrSession()->Open(path("Bracket.CATPart").c_str(), FALSE, &editor), S_OK);
  ASSERT_EQ(GetPtrSession()->SaveAs(editor, path("bracket.stl").c_str(), "stl"), S_OK);

  const std::string stl = rq3test::readFile(path("bracket.stl"));
  ASSERT_EQ(stl.compare(0, 15, "solid Bracket\r\n"), 0) << stl;
  EXPECT_NE(stl.find("endsolid Bracket\r\n"), std::string::npos);
  std::istringstream in2(stl);
  std::string word;
  int facets = 0;
  double low[3] = {1e9, 1e9, 1e9}, high[3] = {-1e9, -1e9, -1e9};
  while (in2 >> word) {
    if (word != "normal") continue;
    double n[3], v[3][3];
    in2 >> n[0] >> n[1] >> n[2] >> word >> word;  // "outer loop"
    for (auto& vertex : v) {
      in2 >> word >> vertex[0] >> vertex[1] >> vertex[2];
      ASSERT_EQ(word, "vertex");
      for (int a = 0; a < 3; ++a)
        low[a] = std::min(low[a], vertex[a]), high[a] = std::max(high[a], vertex[a]);
    }
    // The right-hand turn of the vertices points where the normal does.
    double e1[3], e2[3];
    for (int a = 0; a < 3; ++a) e1[a] = v[1][a] - v[0][a], e2[a] = v[2][a] - v[0][a];
    const double cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                             e1[0] * e2[1] - e1[1] * e2[0]};
    EXPECT_GT(cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2], 0) << "facet " << facets;
    ++facets;
  }
  EXPECT_EQ(facets, 12);
  EXPECT_NEAR(low[0], 5, 1e-9);
  EXPECT_NEAR(high[0], 15, 1e-9);
  EXPECT_NEAR(low[1], -5, 1e-9);
  EXPECT_NEAR(high[2], 3, 1e-9);
  EXPECT_FALSE(catmodel::findDocument(path("Bracket.CATPart"))->IsDirty()) << "an export changes nothing";

  // A product has no STL of its own.
  CATDocument* product = catmodel::findDocument(path("Top.CATProduct"));
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(CATDocumentServices::SaveAs(*product, path("top.stl").c_str(), "stl"), E_FAIL);
  EXPECT_FALSE(rq3test::fileExists(path("top.stl")));
  EXPECT_EQ(GetPtrSession()->SaveAs(nullptr, path("x.stl").c_str(), "stl"), E_FAIL);
  EXPECT_EQ(catmodel::events("saveAs").front().format, "stl");
}
