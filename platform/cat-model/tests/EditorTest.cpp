// Editors on the model's side: the current editor, the UI-active object and
// closing, without a frame.
#include "CATEventLoop.h"
#include "CATFrmEditor.h"
#include "CATPathElement.h"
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
