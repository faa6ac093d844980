// A list of PDM item pointers (1-based), in the host's pointer-list pattern over
// its raw pointer collection. It never owns the items.
#pragma once

#include "CATRawCollPV.h"

class RQ3CAACATIxPDMItem;

class CATListPtrRQ3CAACATIxPDMItem {
 public:
  explicit CATListPtrRQ3CAACATIxPDMItem(int initialCapacity = 0);
  CATListPtrRQ3CAACATIxPDMItem(RQ3CAACATIxPDMItem* const items[], int count);
  CATListPtrRQ3CAACATIxPDMItem(const CATListPtrRQ3CAACATIxPDMItem& other);
  virtual ~CATListPtrRQ3CAACATIxPDMItem();
  CATListPtrRQ3CAACATIxPDMItem& operator=(const CATListPtrRQ3CAACATIxPDMItem& other);

  void Append(RQ3CAACATIxPDMItem* item);
  void Append(const CATListPtrRQ3CAACATIxPDMItem& other);
  void InsertAt(int position, RQ3CAACATIxPDMItem* item);
  // Position of the first occurrence at or after `from`; 0 when absent.
  int Locate(RQ3CAACATIxPDMItem* item, int from = 1) const;
  int NbOccur(RQ3CAACATIxPDMItem* item) const;
  // Removes (one occurrence of) each item of the other list; returns how many went.
  int Remove(const CATListPtrRQ3CAACATIxPDMItem& other);
  void RemoveAll();
  int RemoveDuplicates();
  int RemoveNulls();
  void RemovePosition(int position);
  void RemovePosition(int position, int count);
  // Removes the first occurrence; returns its former position or 0.
  int RemoveValue(RQ3CAACATIxPDMItem* item);
  int Size() const;
  void Size(int size);
  void Swap(int a, int b);
  void QuickSort(int (*compare)(RQ3CAACATIxPDMItem**, RQ3CAACATIxPDMItem**));
  void FillArray(RQ3CAACATIxPDMItem** out, int max) const;

  RQ3CAACATIxPDMItem*& operator[](int position);
  RQ3CAACATIxPDMItem* operator[](int position) const;
  int operator==(const CATListPtrRQ3CAACATIxPDMItem& other) const;
  int operator!=(const CATListPtrRQ3CAACATIxPDMItem& other) const;

  // 0 when both hold the same items in the same order.
  static int Compare(const CATListPtrRQ3CAACATIxPDMItem& a, const CATListPtrRQ3CAACATIxPDMItem& b);
  // The items of a that b holds too, in a's order.
  static void Intersection(const CATListPtrRQ3CAACATIxPDMItem& a, const CATListPtrRQ3CAACATIxPDMItem& b,
                           CATListPtrRQ3CAACATIxPDMItem& out);

 private:
  CATRawCollPV _coll;
};
