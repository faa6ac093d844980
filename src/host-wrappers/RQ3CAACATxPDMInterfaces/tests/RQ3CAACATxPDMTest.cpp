/*
 * Checks that the item, session and tools classes answer S_OK while overwriting their outputs with
 * empty values, and that the item list behaves as a 1-based list of pointers. Outputs start with
 * stale values, so a call that left them untouched would fail the test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "CATListPtrRQ3CAACATIxPDMItem.h"
#include "RQ3CAACATIxPDMItem.h"
#include "RQ3CAACATxPDMSessionServices.h"
#include "RQ3CAACATxPDMTools.h"

namespace {

TEST(xPDMSubstitutes, AnswerSuccessWithEmptyResults) {
  CATBaseUnknown* object = new CATBaseUnknown();
  RQ3CAACATIxPDMItem item(object);
  EXPECT_EQ(nullptr, item.GetPDMItem());
  EXPECT_STREQ("RQ3CAACATIxPDMItem", item.IsA());
  EXPECT_EQ(nullptr, RQ3CAACATIxPDMItem::CreateItself());
  CATUnicodeString name("stale");
  EXPECT_EQ(S_OK, item.GetDocFileName(name));
  EXPECT_TRUE(name.IsNull());
  bool needed = true;
  EXPECT_EQ(S_OK, item.NeedToBeSaved(needed));
  EXPECT_FALSE(needed);
  unsigned char neededByte = 1;
  EXPECT_EQ(S_OK, item.NeedToBeSaved(neededByte));
  EXPECT_EQ(0, neededByte);
  EXPECT_EQ(S_OK, item.SetProperty("key", "value"));
  EXPECT_EQ(1u, object->GetRefCount());  // the argument is not kept
  object->Release();

  // The pointer starts at a real list, so a null afterwards proves the call wrote it.
  CATListPtrRQ3CAACATIxPDMItem stale;
  CATListPtrRQ3CAACATIxPDMItem* items = &stale;
  EXPECT_EQ(S_OK, RQ3CAACATxPDMSessionServices::GetxPDMItemsInSession(items));
  EXPECT_EQ(nullptr, items);
  EXPECT_EQ(S_OK, RQ3CAACATxPDMSessionServices::SetInitialDocFileName(item, "a.CATPart"));

  RQ3CAACATIxPDMItem* found = &item;
  EXPECT_EQ(S_OK, RQ3CAACATxPDMTools::getPDMItem(nullptr, found));
  EXPECT_EQ(nullptr, found);
  CATUnicodeString info("stale");
  EXPECT_EQ(S_OK, RQ3CAACATxPDMTools::getCurrentImplementationInfo(info));
  EXPECT_TRUE(info.IsNull());
}

TEST(xPDMSubstitutes, SaveSessionLeavesTheListsAsGiven) {
  CATListPtrRQ3CAACATIxPDMItem items;
  CATListValCATUnicodeString names;
  CATUnicodeString message("stale");
  EXPECT_EQ(S_OK, RQ3CAACATxPDMSessionServices::SaveSessionToDirectory("C:\\out", message, &items, &names));
  EXPECT_TRUE(message.IsNull());
  EXPECT_EQ(0, items.Size());
  EXPECT_EQ(0, names.Size());

  // The same call with filled lists and a null directory: one entry must remain in each, so the
  // lists are neither emptied nor added to.
  RQ3CAACATIxPDMItem a;
  items.Append(&a);
  names.Append("a");
  EXPECT_EQ(S_OK, RQ3CAACATxPDMSessionServices::SaveSessionToDirectory(nullptr, message, &items, &names));
  EXPECT_EQ(1, items.Size());
  EXPECT_EQ(1, names.Size());
}

TEST(xPDMSubstitutes, ItemListFollowsTheHostPointerList) {
  RQ3CAACATIxPDMItem a, b, c;
  RQ3CAACATIxPDMItem* initial[] = {&a, &b, nullptr, &a};
  CATListPtrRQ3CAACATIxPDMItem list(initial, 4);
  ASSERT_EQ(4, list.Size());
  EXPECT_EQ(&b, list[2]);
  // The search starts at position 2, so it passes over the first a and finds the one at 4.
  EXPECT_EQ(4, list.Locate(&a, 2));
  EXPECT_EQ(2, list.NbOccur(&a));
  // From a b null a, this leaves a b a; the next line drops the later a and leaves a b.
  EXPECT_EQ(1, list.RemoveNulls());
  EXPECT_EQ(1, list.RemoveDuplicates());
  list.InsertAt(1, &c);  // c a b
  EXPECT_EQ(&c, list[1]);
  list[1] = &b;  // b a b
  EXPECT_EQ(2, list.NbOccur(&b));
  // One call takes out both b entries found just before, yet answers 1.
  EXPECT_EQ(1, list.RemoveValue(&b));  // a b
  EXPECT_EQ(&a, list[1]);

  CATListPtrRQ3CAACATIxPDMItem copy(list);
  EXPECT_TRUE(copy == list);
  copy.Append(list);  // a b a b
  EXPECT_TRUE(copy != list);
  EXPECT_EQ(1, CATListPtrRQ3CAACATIxPDMItem::Compare(copy, list));
  copy.RemovePosition(2, 2);  // a b
  EXPECT_EQ(0, CATListPtrRQ3CAACATIxPDMItem::Compare(copy, list));
  copy.Swap(1, 2);  // b a
  EXPECT_EQ(&b, copy[1]);

  CATListPtrRQ3CAACATIxPDMItem other;
  other.Append(&c);
  other.Append(&a);
  CATListPtrRQ3CAACATIxPDMItem common;
  CATListPtrRQ3CAACATIxPDMItem::Intersection(copy, other, common);
  ASSERT_EQ(1, common.Size());
  EXPECT_EQ(&a, common[1]);
  // Of c and a only a is in the list, so the count is 1.
  EXPECT_EQ(1, copy.Remove(other));  // b
  ASSERT_EQ(1, copy.Size());

  RQ3CAACATIxPDMItem* out[2] = {nullptr, nullptr};
  list.FillArray(out, 2);
  EXPECT_EQ(&a, out[0]);
  EXPECT_EQ(&b, out[1]);
  // The comparison gets pointers to the elements and answers 1 when the first is lower, which
  // sorts the addresses in descending order.
  list.QuickSort(
      [](RQ3CAACATIxPDMItem** x, RQ3CAACATIxPDMItem** y) { return *x < *y ? 1 : (*x > *y ? -1 : 0); });
  EXPECT_TRUE(list[1] > list[2]);
  // Growing from two entries to three fills the new one with null; position 4 is still out of
  // range.
  list.Size(3);
  EXPECT_EQ(nullptr, list[3]);
  EXPECT_THROW(list[4], std::out_of_range);
  list.RemoveAll();
  EXPECT_EQ(0, list.Size());
}

}  // namespace
