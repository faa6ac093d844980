// Product search queries: the texts built from the lists, and queries run
// against a session into selection sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "CATSO.h"
#include "DesignTableTestWorld.h"

namespace {

// The value begins with a star and one backslash, which stand for whatever folder precedes the
// file name.
const std::string kFile = "CATProductSearch.Product.DefaultRepSource=*\\";
const std::string kNumber = "CATProductSearch.Product.PartNumber=";
const std::string kTable = "CATKnowledgeSearch.DesignTableType.Name=";

class RQ3CAAToolsSearchTest : public DesignTableTestWorld {
 protected:
  std::string query(const std::vector<std::string>& files, const std::vector<std::string>& numbers,
                    HRESULT expected = S_OK) {
    CATListValCATUnicodeString f = texts(files), n = texts(numbers);
    // Starts with a text, so a call that fails without emptying the query is noticed.
    CATUnicodeString q = "stale";
    EXPECT_EQ(tools.createQuery(&f, &n, q), expected);
    return text(q);
  }
  std::string query(const std::vector<std::string>& files, const std::vector<std::string>& numbers,
                    const std::vector<std::string>& tables, HRESULT expected = S_OK) {
    CATListValCATUnicodeString f = texts(files), n = texts(numbers), t = texts(tables);
    CATUnicodeString q = "stale";
    EXPECT_EQ(tools.createQuery(&f, &n, &t, q), expected);
    return text(q);
  }
  // The paths of the set, described; the set is released.
  static std::vector<std::string> paths(CATSO* set) {
    std::vector<std::string> out;
    // A failed query leaves a null set, which gives an empty list.
    if (!set) return out;
    for (int i = 0; i < set->GetSize(); ++i) out.push_back(catmodel::describe((*set)[i]));
    set->Release();
    return out;
  }
};

TEST_F(RQ3CAAToolsSearchTest, TwoListsGiveAFileAndAPartNumberCriterionPerPosition) {
  // A part or product file brings its part number along; a drawing, catalog, analysis or process
  // file stands alone and its number is dropped. With an empty file name the number is used by
  // itself. A part with an empty number still leaves its joining plus sign, hence "+ +" before the
  // next criterion.
  const struct {
    std::vector<std::string> files, numbers;
    std::string query;
  } cases[] = {
      {{"bracket.CATPart"}, {"P-100"}, "(" + kFile + "bracket.CATPart +" + kNumber + "P-100)"},
      {{"plan.CATDrawing"}, {"P-100"}, "(" + kFile + "plan.CATDrawing)"},
      {{"parts.catalog", "m.CATAnalysis", "l.CATProcess"},
       {"1", "2", "3"},
       "(" + kFile + "parts.catalog +" + kFile + "m.CATAnalysis +" + kFile + "l.CATProcess)"},
      {{"", "b.CATPart"}, {"P1", ""}, "(" + kNumber + "P1 +" + kFile + "b.CATPart +)"},
      {{"b.CATPart", "c.CATPart"},
       {"", "C"},
       "(" + kFile + "b.CATPart + +" + kFile + "c.CATPart +" + kNumber + "C)"},
      {{""}, {""}, "()"},
      {{}, {}, "()"},
      // The correction protects the language's own characters.
      {{"a+b (1).CATPart"}, {"x*"}, "(" + kFile + "a'+b '(1').CATPart +" + kNumber + "x'*)"},
  };
  for (const auto& c : cases) EXPECT_EQ(query(c.files, c.numbers), c.query) << c.query;

  // One file against no part number: lists of unequal length are refused with the same record as a
  // null list, which makes three records together with the two null pointers below.
  EXPECT_EQ(query({"a.CATPart"}, {}, E_FAIL), "");
  CATListValCATUnicodeString one = texts({"a"});
  CATUnicodeString q = "stale";
  EXPECT_EQ(tools.createQuery(&one, nullptr, q), E_FAIL);
  EXPECT_EQ(tools.createQuery(nullptr, &one, q), E_FAIL);
  EXPECT_TRUE(q.IsNull());
  EXPECT_EQ(count(systemLog(), record("RQ3CAAToolsCommon::createQuery", 9001,
                                      "Null input : ip_list_partnumber or ip_list_filename")),
            3);
}

TEST_F(RQ3CAAToolsSearchTest, ThreeListsLeaveOutDesignTableFilesAndAddTableNames) {
  EXPECT_EQ(query({"plan.CATDrawing", "b.CATPart"}, {"D", "P2"}, {}),
            "(" + kFile + "plan.CATDrawing +" + kFile + "b.CATPart +" + kNumber + "P2)");
  // The four table files drop out together with their numbers. The empty file name drops its
  // number "5" too, whereas the form with two lists would keep it. The empty table name is
  // skipped, so only Sizes remains.
  EXPECT_EQ(query({"sizes.xls", "t.txt", "m.xlsx", "n.xlsm", ""}, {"1", "2", "3", "4", "5"}, {"", "Sizes"}),
            "(" + kTable + "Sizes)");
  EXPECT_EQ(query({"b.CATPart"}, {""}, {"T1", "T(2)"}),
            "(" + kFile + "b.CATPart + +" + kTable + "T1 +" + kTable + "T'(2'))");
  EXPECT_EQ(query({}, {}, {}), "()");
  EXPECT_EQ(query({"a"}, {}, {}, E_FAIL), "");
  CATListValCATUnicodeString none;
  CATUnicodeString q = "stale";
  EXPECT_EQ(tools.createQuery(&none, &none, nullptr, q), E_FAIL);
  EXPECT_TRUE(q.IsNull());
  // The unequal lists and the null table list each leave this message. This form writes it to the
  // XML journal, the one with two lists to the system log.
  EXPECT_EQ(count(xmlJournal(), "ip_list_partnumber or ip_list_filename is null."), 2);
}

TEST_F(RQ3CAAToolsSearchTest, WithoutSearchServicesNoQueryIsBuilt) {
  catmodel::refuseComponent("CATIniSearchServicesComponent");
  EXPECT_EQ(query({"a.CATPart"}, {"A"}, E_FAIL), "");
  EXPECT_EQ(
      count(systemLog(), record("RQ3CAAToolsCommon::createQuery", 9003, "Failed call : CATCreateInstance")),
      1);
  EXPECT_EQ(query({"a.CATPart"}, {"A"}, {}, E_FAIL), "");
  EXPECT_EQ(count(xmlJournal(), "p_ini_search_services is NULL."), 1);
  // A made-up pointer that is never followed: finding null afterwards proves that executeQuery
  // wrote the result itself.
  CATSO* set = reinterpret_cast<CATSO*>(1);
  EXPECT_EQ(tools.executeQuery("(" + CATUnicodeString(kNumber.c_str()) + "A)", set), E_FAIL);
  EXPECT_EQ(set, nullptr);
}

//   Top.CATProduct (design table "Sizes")
//     Bolt.1, Bolt.2   Bolt.CATPart
//     Sub.1            Sub.CATProduct: Bolt.1
//     Frame.1          component Frame
TEST_F(RQ3CAAToolsSearchTest, AQueryRunsOverTheSessionsProducts) {
  catmodel::SessionBuilder b(cad());
  // One part is placed three times, twice under Top and once in Sub, so a search for its file must
  // give three paths.
  auto& bolt = b.part("Bolt.CATPart");
  auto& sub = b.product("Sub.CATProduct");
  sub.instance(bolt);
  auto& top = b.product("Top.CATProduct");
  top.instance(bolt);
  top.instance(bolt);
  top.instance(sub);
  top.component("Frame");
  top.designTable("Sizes", cad() + "/sizes.txt");
  b.build();

  // Builds the query with the three-list form and runs it. When nothing is found the call fails
  // and the result is an empty list.
  auto run = [&](const std::vector<std::string>& files, const std::vector<std::string>& numbers,
                 const std::vector<std::string>& tables, HRESULT expected = S_OK) {
    CATUnicodeString q = unicode(query(files, numbers, tables));
    CATSO* set = reinterpret_cast<CATSO*>(1);
    EXPECT_EQ(tools.executeQuery(q, set), expected) << text(q);
    return paths(set);
  };
  // Letter case of the file does not count.
  EXPECT_EQ(run({"bolt.catpart"}, {""}, {}),
            (std::vector<std::string>{"Top/Bolt.1", "Top/Bolt.2", "Top/Sub.1/Bolt.1"}));
  // Joined criteria are alternatives: Sub.1 is found by its file and Frame.1 by its part number,
  // and neither meets both.
  EXPECT_EQ(run({"Sub.CATProduct"}, {"Frame"}, {}), (std::vector<std::string>{"Top/Sub.1", "Top/Frame.1"}));
  // The table is called "Sizes", so letter case does not count for table names either.
  EXPECT_EQ(run({}, {}, {"sizes"}), std::vector<std::string>{"Top/Sizes"});
  EXPECT_EQ(run({"Top.CATProduct"}, {""}, {}), std::vector<std::string>{"Top"});
  EXPECT_EQ(run({"Nothing.CATPart"}, {""}, {}, E_FAIL), std::vector<std::string>{});

  CATSO* set = reinterpret_cast<CATSO*>(1);
  EXPECT_EQ(tools.executeQuery("", set), E_FAIL);
  EXPECT_EQ(set, nullptr);
  EXPECT_EQ(count(systemLog(), record("RQ3CAAToolsCommon::executeQuery", 9001, "Null input : i_query")), 1);
  EXPECT_EQ(tools.executeQuery("(Unknown.Prefix=1)", set), E_FAIL);
  // The text is corrected before it is run, so its parentheses get the same quote sign as those in
  // "a+b (1).CATPart".
  EXPECT_EQ(count(xmlJournal(), "criterion_correct : '(Unknown.Prefix=1')"), 1);
  // Left by the first run above: the leading "CATProductSearch." is gone and the value stands in
  // double quotes.
  EXPECT_EQ(count(xmlJournal(), "GetTransFormatQuery : Product.DefaultRepSource=\"*\\bolt.catpart\""), 1);
}

}  // namespace
