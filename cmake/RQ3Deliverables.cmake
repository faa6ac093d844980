# The build graph as data: every deliverable of the system (built or not yet), the platform stand-in
# and the test support libraries, with what each links against. CMake reads it (rq3_deliverable and
# rq3_library take their dependencies from here) and so does the dependency check
# (cmake/RQ3Check.cmake, run by .ci/run); docs/build.md tells how.
#
#   rq3_entry(<Name> <kind> <folder> [PUBLIC ...] [PRIVATE ...] [TEST ...] [LACKS "<what>"])
#     kind     library  a static library here (a shared library in production)
#              plugin   the same, loaded by the host through its registration (command libraries,
#                       toolbar add-ins, extensions)
#              module   loaded by name at run time: built into <build>/modules, links nothing
#              program  src/main.cpp is the entry, the other sources form <Name>Program
#              support  test support: may use GoogleTest; no deliverable may link it
#              consumer a folder whose targets (fuzzers, ...) may use what their CMake target links
#     folder   relative to the top; the entry is built when the folder has a CMakeLists.txt
#     PUBLIC   the libraries whose types its public headers use (a user gets them too)
#     PRIVATE  the libraries only its sources use
#     TEST     extra libraries of its tests only (the tests get PUBLIC and PRIVATE already)
#     LACKS    what a built deliverable does not have yet: docs/status.md calls it "partial" and
#              names that; whoever completes it removes the words
#   A deliverable not built yet lists the libraries the Overview's Layout gives it as PRIVATE; whoever
#   builds it moves those its public headers need to PUBLIC and adds the platform libraries.
#
#   rq3_ring(<Name>...)  the libraries that import one another: a cycle among them is allowed and
#                        they are linked as one group; any other cycle fails the check.
#   rq3_set(@<name> <Name>...)  a name for several libraries, usable wherever a dependency is.
#   rq3_external(<Target> [HEADERS <prefix>...] [TESTONLY])  a library from outside the project; its
#                        headers are those under the prefixes; a TESTONLY one is for tests only.

rq3_external(Threads::Threads)
rq3_external(GTest::gtest HEADERS gtest gmock TESTONLY)
rq3_external(GTest::gtest_main TESTONLY)
rq3_external(benchmark::benchmark HEADERS benchmark TESTONLY)

# The Layout's core set.
rq3_set(@core RQ3CAADebug RQ3CAAEnvironment RQ3CAAEnvironmentProcess RQ3CAAErrorMessageHandler
              RQ3CAAIHMMessageDialog RQ3CAAJournaling RQ3CAAToolsType RQ3CAAUtils)

rq3_ring(RQ3CAACmd RQ3CAACmdHighlight RQ3CAAEnvironment RQ3CAAEnvironmentProcess RQ3CAAErrorMessageHandler
         RQ3CAAIHMMessageDialog RQ3CAAJournaling RQ3CAAPowerInput RQ3CAAQuillView RQ3CAASocket RQ3CAATools
         RQ3CAAVek Vek VekTools)

# platform stand-in
rq3_entry(windows library platform/windows PRIVATE Threads::Threads)
rq3_entry(cat-system library platform/cat-system PUBLIC windows PRIVATE com)
rq3_entry(com library platform/com PUBLIC windows)
rq3_entry(mfc library platform/mfc PUBLIC windows)
rq3_entry(cat-model library platform/cat-model PUBLIC cat-system com windows)
rq3_entry(cat-dialog library platform/cat-dialog PUBLIC cat-system mfc windows)
rq3_entry(cat-frame library platform/cat-frame PUBLIC cat-dialog cat-model cat-system com windows)
rq3_entry(CATElectricalInterfaces module platform/cat-electrical)
rq3_entry(webview library platform/webview PUBLIC com windows PRIVATE cat-system TEST cat-frame)
rq3_entry(pdf-printer library platform/pdf-printer PUBLIC com windows)
rq3_entry(companion library platform/companion PRIVATE Threads::Threads windows)
rq3_entry(rq3-support support platform/support PUBLIC companion TEST cat-system windows)
rq3_entry(rq3-testing support platform/testing
          PUBLIC  rq3-support GTest::gtest
          PRIVATE cat-dialog cat-frame cat-model cat-system mfc webview windows)

# the system's shared test support
rq3_entry(rq3-system-testing support src/testing
          PUBLIC  cat-dialog cat-system companion rq3-support rq3-testing webview windows
          PRIVATE RQ3CAADebug RQ3CAAEnvironment RQ3CAAEnvironmentConfig RQ3CAAEnvironmentProcess
                  RQ3CAAErrorMessageHandler RQ3CAAIHMMessageDialog RQ3CAAJournaling RQ3CAASocket
                  RQ3CAAToolbarEnvironment RQ3CAAUtils)

# folders of other targets (fuzzers, the stand-in host program): they may use what their CMake target links
rq3_entry(fuzz consumer fuzz)
rq3_entry(rq3-host consumer platform/host)

# utilities
rq3_entry(RQ3CAADebug library src/utilities/RQ3CAADebug PUBLIC cat-system)
rq3_entry(RQ3CAASystemEnv library src/utilities/RQ3CAASystemEnv)
rq3_entry(RQ3CAAUtils library src/utilities/RQ3CAAUtils PUBLIC RQ3CAADebug cat-system windows)
rq3_entry(RQ3CAAUtilsOSWindows library src/utilities/RQ3CAAUtilsOSWindows
          PUBLIC  cat-system windows
          PRIVATE cat-dialog cat-frame)

# foundation
rq3_entry(RQ3CAAToolsType library src/foundation/RQ3CAAToolsType PUBLIC RQ3CAADebug RQ3CAAUtils cat-system)

# host-wrappers
rq3_entry(RQ3CAAAPIApplicationFrame library src/host-wrappers/RQ3CAAAPIApplicationFrame
          PUBLIC  cat-system
          PRIVATE cat-frame cat-model)
rq3_entry(RQ3CAAAPICATAnalysisInterfaces library src/host-wrappers/RQ3CAAAPICATAnalysisInterfaces
          PUBLIC  cat-model cat-system)
rq3_entry(RQ3CAAAPIDMAPSInterfaces library src/host-wrappers/RQ3CAAAPIDMAPSInterfaces
          PUBLIC  cat-model cat-system)
rq3_entry(RQ3CAAAPIDialog library src/host-wrappers/RQ3CAAAPIDialog
          PUBLIC  cat-dialog cat-system windows
          PRIVATE RQ3CAAUtilsOSWindows cat-frame)
rq3_entry(RQ3CAAAPIDraftingInterfaces library src/host-wrappers/RQ3CAAAPIDraftingInterfaces
          PUBLIC  RQ3CAAToolsType cat-model cat-system
          PRIVATE RQ3CAAAPIPrintBaseInterfaces RQ3CAAUtils)
rq3_entry(RQ3CAAAPIObjectModelerBase library src/host-wrappers/RQ3CAAAPIObjectModelerBase
          PUBLIC  cat-model cat-system
          PRIVATE RQ3CAAUtils)
rq3_entry(RQ3CAAAPIOptElectricalInterfaces module src/host-wrappers/RQ3CAAAPIOptElectricalInterfaces
          PUBLIC  cat-model cat-system
          PRIVATE RQ3CAASystemEnv RQ3CAAUtils com windows)
rq3_entry(RQ3CAAAPIPrintBaseInterfaces library src/host-wrappers/RQ3CAAAPIPrintBaseInterfaces
          PUBLIC  cat-model cat-system)
rq3_entry(RQ3CAACATxPDMInterfaces library src/host-wrappers/RQ3CAACATxPDMInterfaces PUBLIC cat-system)

# core-services
rq3_entry(RQ3CAAEnvironment library src/core-services/RQ3CAAEnvironment
          PUBLIC  RQ3CAAToolsType cat-system windows
          PRIVATE RQ3CAAAPIApplicationFrame RQ3CAAAPIDialog RQ3CAADebug RQ3CAAEnvironmentConfig
                  RQ3CAAEnvironmentProcess RQ3CAAErrorMessageHandler RQ3CAAIHMMessageDialog
                  RQ3CAAInformationWindow RQ3CAAJournaling RQ3CAAPowerInput RQ3CAASocket RQ3CAATools
                  RQ3CAAUtils RQ3CAAUtilsOSWindows cat-frame cat-model
          TEST    rq3-system-testing cat-dialog)
rq3_entry(RQ3CAAEnvironmentConfig library src/core-services/RQ3CAAEnvironmentConfig
          PUBLIC  cat-system windows
          PRIVATE RQ3CAAToolsType RQ3CAAUtils)
rq3_entry(RQ3CAAEnvironmentProcess library src/core-services/RQ3CAAEnvironmentProcess
          PUBLIC  cat-system
          PRIVATE RQ3CAAEnvironment RQ3CAAErrorMessageHandler RQ3CAAJournaling RQ3CAAUtils
          TEST    rq3-system-testing)
rq3_entry(RQ3CAAErrorMessageHandler library src/core-services/RQ3CAAErrorMessageHandler
          PUBLIC  cat-system
          PRIVATE RQ3CAAEnvironment RQ3CAAJournaling RQ3CAAToolsType RQ3CAAUtils windows
          TEST    rq3-system-testing)
rq3_entry(RQ3CAAIHMMessageDialog library src/core-services/RQ3CAAIHMMessageDialog
          PUBLIC  cat-system windows
          PRIVATE RQ3CAAAPIApplicationFrame RQ3CAAEnvironmentProcess RQ3CAAErrorMessageHandler
                  RQ3CAAToolsType RQ3CAAUtils RQ3CAAUtilsOSWindows cat-dialog cat-frame
          TEST    rq3-system-testing RQ3CAAEnvironment RQ3CAAJournaling)
rq3_entry(RQ3CAAJournaling library src/core-services/RQ3CAAJournaling
          PUBLIC  cat-system
          PRIVATE RQ3CAACATxPDMInterfaces RQ3CAAIHMMessageDialog RQ3CAAToolsType RQ3CAAUtils windows
          TEST    rq3-system-testing)

# companion-channel
rq3_entry(RQ3CAAPowerInputNotification library src/companion-channel/RQ3CAAPowerInputNotification
          PUBLIC  cat-system
          TEST    cat-frame)
rq3_entry(RQ3CAASocket library src/companion-channel/RQ3CAASocket
          PUBLIC  cat-system windows
          PRIVATE RQ3CAAEnvironment RQ3CAAEnvironmentConfig RQ3CAAEnvironmentProcess RQ3CAAIHMMessageDialog
                  RQ3CAAJournaling RQ3CAASocketDebugLogFile RQ3CAAToolsType RQ3CAAUtils
          TEST    rq3-system-testing RQ3CAADebug)
rq3_entry(RQ3CAASocketDebugLogFile library src/companion-channel/RQ3CAASocketDebugLogFile
          PUBLIC  RQ3CAAUtils cat-system
          PRIVATE RQ3CAADebug RQ3CAAEnvironmentConfig RQ3CAAToolsType windows)
rq3_entry(RQ3CAAWebBrowserSocket library src/companion-channel/RQ3CAAWebBrowserSocket
          PUBLIC  windows
          PRIVATE RQ3CAASocketDebugLogFile RQ3CAAUtils
          TEST    rq3-system-testing RQ3CAADebug RQ3CAAEnvironmentConfig)

# web-client
rq3_entry(RQ3CAAQVIHM library src/web-client/RQ3CAAQVIHM
          PUBLIC  cat-dialog cat-frame cat-system windows
          PRIVATE RQ3CAAAPIDialog RQ3CAAQVTools RQ3CAASocketDebugLogFile RQ3CAAToolsType RQ3CAAWebBrowser
                  cat-model
          TEST    mfc webview)
rq3_entry(RQ3CAAQVTools library src/web-client/RQ3CAAQVTools
          PUBLIC  RQ3CAAUtils cat-system
          PRIVATE RQ3CAADebug RQ3CAASocketDebugLogFile windows)
rq3_entry(RQ3CAAQVWorkshopImpl plugin src/web-client/RQ3CAAQVWorkshopImpl
          PUBLIC  RQ3CAAQVWorkshopInterfaces cat-frame cat-system
          PRIVATE RQ3CAAQVTools
          TEST    cat-model)
rq3_entry(RQ3CAAQVWorkshopInterfaces library src/web-client/RQ3CAAQVWorkshopInterfaces
          PUBLIC  cat-frame cat-system)
rq3_entry(RQ3CAAQuillView library src/web-client/RQ3CAAQuillView
          PUBLIC  RQ3CAAQVIHM cat-frame cat-model cat-system windows
          PRIVATE RQ3CAAEnvironment RQ3CAAEnvironmentConfig RQ3CAAQVTools RQ3CAASocket
                  RQ3CAASocketDebugLogFile RQ3CAAToolsType RQ3CAAUtils
          TEST    rq3-system-testing rq3-web-client-testing RQ3CAADebug RQ3CAAEnvironmentProcess
                  RQ3CAAErrorMessageHandler RQ3CAAIHMMessageDialog RQ3CAAJournaling RQ3CAAWebBrowser cat-dialog
                  companion mfc webview)
# the web client's libraries loaded as the host loads them, for the tests that open its window
rq3_entry(rq3-web-client-testing support src/web-client/testing
          PRIVATE RQ3CAAQVWorkshopImpl RQ3CAAQuillView cat-system)
rq3_entry(RQ3CAAWebBrowser library src/web-client/RQ3CAAWebBrowser
          PUBLIC  cat-dialog cat-system mfc webview windows
          PRIVATE RQ3CAADebug RQ3CAAEnvironmentConfig RQ3CAAQVTools RQ3CAAToolsType RQ3CAAUtils
                  RQ3CAAWebBrowserSocket
          TEST    rq3-system-testing)

# document-tools
rq3_entry(RQ3CAATools library src/document-tools/RQ3CAATools
          PUBLIC  RQ3CAAToolsType cat-model cat-system windows
          PRIVATE RQ3CAAAPIDraftingInterfaces RQ3CAAAPIObjectModelerBase RQ3CAACATxPDMInterfaces RQ3CAADebug
                  RQ3CAAEntryPointsInterfaces RQ3CAAEnvironment RQ3CAAEnvironmentConfig RQ3CAAEnvironmentProcess
                  RQ3CAAErrorMessageHandler RQ3CAAIHMMessageDialog RQ3CAAJournaling RQ3CAAMaskInterfaces
                  RQ3CAAQuillView RQ3CAASocket RQ3CAASystemEnv RQ3CAAUtils cat-frame
          TEST    rq3-system-testing rq3-document-bytes RQ3CAAEntryPointsImpl RQ3CAAMaskImpl)
# the bytes of generated CATIA document files (the link scanner's tests, benchmark and fuzz seeds)
rq3_entry(rq3-document-bytes support src/document-tools/testing)

# data-model/base
rq3_entry(Vek library src/data-model/base/Vek
          PUBLIC  RQ3CAAToolsType cat-system
          PRIVATE RQ3CAADebug RQ3CAAEnvironment RQ3CAAEnvironmentProcess RQ3CAAErrorMessageHandler
                  RQ3CAAJournaling RQ3CAATools RQ3CAAUtils RQ3CAAVek VekTools cat-model windows
          TEST    rq3-system-testing)

# data-model/description-reader
rq3_entry(VekTools library src/data-model/description-reader/VekTools
          PUBLIC  RQ3CAATools RQ3CAAToolsType cat-system windows
          PRIVATE @core cat-model
          TEST    rq3-system-testing)

# data-model/catia-objects
rq3_entry(RQ3CAAVek library src/data-model/catia-objects/RQ3CAAVek
          PUBLIC  RQ3CAAToolsType Vek cat-system
          PRIVATE @core RQ3CAAAPICATAnalysisInterfaces RQ3CAAAPIDMAPSInterfaces RQ3CAAAPIDraftingInterfaces
                  RQ3CAAAPIObjectModelerBase RQ3CAAEntryPointsInterfaces RQ3CAASocket RQ3CAASystemEnv
                  RQ3CAATools cat-frame cat-model windows
          TEST    rq3-system-testing rq3-document-bytes cat-dialog RQ3CAAEntryPointsImpl RQ3CAAMaskImpl)

# commands/framework
rq3_entry(RQ3CAACmd library src/commands/framework/RQ3CAACmd
          PUBLIC  RQ3CAATools RQ3CAAToolsType cat-dialog cat-frame cat-model cat-system com windows
          PRIVATE @core RQ3CAASocket RQ3CAAVek VekTools
          TEST    rq3-command-testing rq3-system-testing RQ3CAACmdCATScript RQ3CAAEnvironmentConfig)
rq3_entry(RQ3CAACmdCATScript plugin src/commands/framework/RQ3CAACmdCATScript
          PUBLIC  RQ3CAACmd cat-system)
# the command libraries' shared test support (rq3test::CommandTest)
rq3_entry(rq3-command-testing support src/commands/testing
          PUBLIC  RQ3CAACmd companion rq3-system-testing
          PRIVATE RQ3CAAEnvironment RQ3CAAEnvironmentProcess RQ3CAAJournaling RQ3CAAMaskImpl RQ3CAATools Vek VekTools
                  cat-dialog cat-frame cat-model cat-system windows)

# commands/save
rq3_entry(RQ3CAACmdSave plugin src/commands/save/RQ3CAACmdSave
          PUBLIC  RQ3CAACmd cat-frame cat-system windows
          PRIVATE @core RQ3CAAAPIDraftingInterfaces RQ3CAAAPIObjectModelerBase RQ3CAAAPIPrintBaseInterfaces
                  RQ3CAACATxPDMInterfaces RQ3CAACmdHighlight RQ3CAAEntryPointsInterfaces
                  RQ3CAAPowerInputNotification RQ3CAAQuillView RQ3CAASocket RQ3CAATools RQ3CAAVek Vek cat-model
          TEST    rq3-command-testing rq3-system-testing rq3-document-bytes RQ3CAACmdCATScript RQ3CAAEnvironmentConfig
                  RQ3CAAEntryPointsImpl RQ3CAAMaskImpl pdf-printer)

# commands/load-highlight-structure
rq3_entry(RQ3CAACmdActivateTerminalNodes plugin src/commands/load-highlight-structure/RQ3CAACmdActivateTerminalNodes
          PUBLIC  RQ3CAACmd cat-system
          PRIVATE @core RQ3CAAQuillView RQ3CAASocket RQ3CAATools RQ3CAAVek Vek cat-model
          TEST    rq3-command-testing rq3-system-testing RQ3CAAEnvironmentConfig cat-frame windows)
rq3_entry(RQ3CAACmdAddCATShape plugin src/commands/load-highlight-structure/RQ3CAACmdAddCATShape
          PUBLIC  RQ3CAACmd cat-system
          PRIVATE @core RQ3CAAAPIApplicationFrame RQ3CAAQuillView RQ3CAASocket RQ3CAATools RQ3CAAVek cat-model
          TEST    rq3-command-testing rq3-system-testing RQ3CAAEnvironmentConfig cat-frame windows)
rq3_entry(RQ3CAACmdCatiaOptions plugin src/commands/load-highlight-structure/RQ3CAACmdCatiaOptions
          PUBLIC  RQ3CAACmd cat-system
          PRIVATE @core RQ3CAASocket RQ3CAATools cat-frame windows
          TEST    rq3-command-testing rq3-system-testing RQ3CAAEnvironmentConfig cat-model)
rq3_entry(RQ3CAACmdCreateAllSpreadSheets plugin src/commands/load-highlight-structure/RQ3CAACmdCreateAllSpreadSheets
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE @core RQ3CAACmdSave RQ3CAAQuillView RQ3CAASocket RQ3CAATools RQ3CAAVek Vek cat-frame
                  cat-model
          TEST    rq3-command-testing rq3-system-testing RQ3CAAEnvironmentConfig companion)
rq3_entry(RQ3CAACmdCreateInstanceProperty plugin src/commands/load-highlight-structure/RQ3CAACmdCreateInstanceProperty
          PUBLIC  RQ3CAACmd cat-dialog cat-system windows
          PRIVATE @core RQ3CAAQuillView RQ3CAASocket RQ3CAASystemEnv RQ3CAATools cat-model
          TEST    rq3-command-testing rq3-system-testing RQ3CAAEnvironmentConfig)
rq3_entry(RQ3CAACmdEditImportSpreadsheet plugin src/commands/load-highlight-structure/RQ3CAACmdEditImportSpreadsheet
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE @core RQ3CAASocket RQ3CAATools RQ3CAAVek
          TEST    rq3-command-testing rq3-system-testing RQ3CAAEnvironmentConfig)
rq3_entry(RQ3CAACmdHighlight plugin src/commands/load-highlight-structure/RQ3CAACmdHighlight
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE @core RQ3CAAAPIApplicationFrame RQ3CAAQuillView RQ3CAASocket RQ3CAATools RQ3CAAVek
                  Vek cat-frame cat-model
          TEST    rq3-command-testing rq3-system-testing RQ3CAAEnvironmentConfig)
rq3_entry(RQ3CAACmdLifeCycle plugin src/commands/load-highlight-structure/RQ3CAACmdLifeCycle
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE @core RQ3CAAQuillView RQ3CAASocket RQ3CAATools RQ3CAAVek Vek cat-frame cat-model
          TEST    rq3-command-testing rq3-system-testing RQ3CAAEnvironmentConfig companion)
rq3_entry(RQ3CAACmdLoad plugin src/commands/load-highlight-structure/RQ3CAACmdLoad
          PUBLIC  RQ3CAACmd cat-system
          PRIVATE @core RQ3CAASocket RQ3CAATools RQ3CAAVek Vek
          TEST    rq3-command-testing rq3-system-testing rq3-installation-scripts RQ3CAACATScriptImpl
                  RQ3CAAEnvironmentConfig VekTools cat-frame cat-model windows)
rq3_entry(RQ3CAACmdMultiProc plugin src/commands/load-highlight-structure/RQ3CAACmdMultiProc
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE RQ3CAACmdHighlight RQ3CAACmdLifeCycle RQ3CAACmdStateDetails
                  RQ3CAAEnvironmentProcess RQ3CAAErrorMessageHandler RQ3CAAJournaling RQ3CAASocket
                  RQ3CAATools
          TEST    rq3-command-testing rq3-system-testing RQ3CAAEnvironmentConfig cat-frame cat-model companion)
rq3_entry(RQ3CAACmdPurge plugin src/commands/load-highlight-structure/RQ3CAACmdPurge
          PUBLIC  RQ3CAACmd cat-system
          PRIVATE @core RQ3CAASocket RQ3CAATools
          TEST    rq3-command-testing rq3-system-testing rq3-installation-scripts RQ3CAACATScriptImpl cat-frame
                  cat-model windows)
rq3_entry(RQ3CAACmdShapeSearch plugin src/commands/load-highlight-structure/RQ3CAACmdShapeSearch
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE @core RQ3CAASocket RQ3CAATools cat-frame cat-model
          TEST    rq3-command-testing rq3-system-testing RQ3CAAEnvironmentConfig)
rq3_entry(RQ3CAACmdStateDetails plugin src/commands/load-highlight-structure/RQ3CAACmdStateDetails
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE @core RQ3CAAQuillView RQ3CAASocket RQ3CAATools RQ3CAAVek Vek cat-model
          TEST    rq3-command-testing rq3-system-testing RQ3CAAEnvironmentConfig cat-frame companion)
rq3_entry(RQ3CAACmdSynchronizeActiveShapes plugin src/commands/load-highlight-structure/RQ3CAACmdSynchronizeActiveShapes
          PUBLIC  RQ3CAACmd cat-system
          PRIVATE @core RQ3CAAQuillView RQ3CAASocket RQ3CAATools RQ3CAAVek Vek cat-model
          TEST    rq3-command-testing rq3-system-testing RQ3CAAEnvironmentConfig cat-frame windows)
rq3_entry(RQ3CAACmdUpdateStatus plugin src/commands/load-highlight-structure/RQ3CAACmdUpdateStatus
          PUBLIC  RQ3CAACmd cat-system
          PRIVATE @core RQ3CAAQuillView RQ3CAASocket RQ3CAATools RQ3CAAVek Vek cat-model
          TEST    rq3-command-testing rq3-system-testing RQ3CAAEnvironmentConfig RQ3CAAMaskImpl cat-frame windows)

# commands/catalog-lookup-web
rq3_entry(RQ3CAACatalogBrowser library src/commands/catalog-lookup-web/RQ3CAACatalogBrowser
          PUBLIC  cat-system
          PRIVATE RQ3CAADebug RQ3CAAEnvironment RQ3CAAEnvironmentProcess RQ3CAAUtils Vek cat-dialog cat-frame
                  cat-model windows
          TEST    rq3-command-testing)
rq3_entry(RQ3CAACmdAboutIntegration plugin src/commands/catalog-lookup-web/RQ3CAACmdAboutIntegration
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE @core RQ3CAASocket)
rq3_entry(RQ3CAACmdCatalogBrowser plugin src/commands/catalog-lookup-web/RQ3CAACmdCatalogBrowser
          PUBLIC  RQ3CAACmd cat-system
          PRIVATE @core RQ3CAACatalogBrowser RQ3CAASocket RQ3CAATools cat-frame
          TEST    rq3-command-testing RQ3CAACmdLoadAllDocumentsInCatalog RQ3CAACmdRefreshDocumentInCatalog
                  RQ3CAACmdReloadCatalogBrowser cat-model companion)
rq3_entry(RQ3CAACmdCheckInQV plugin src/commands/catalog-lookup-web/RQ3CAACmdCheckInQV
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE @core RQ3CAASocket)
rq3_entry(RQ3CAACmdCheckOutQV plugin src/commands/catalog-lookup-web/RQ3CAACmdCheckOutQV
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE @core RQ3CAASocket)
rq3_entry(RQ3CAACmdCloseQVHosted plugin src/commands/catalog-lookup-web/RQ3CAACmdCloseQVHosted
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE @core RQ3CAAQuillView RQ3CAASocket)
rq3_entry(RQ3CAACmdCopyInQVHosted plugin src/commands/catalog-lookup-web/RQ3CAACmdCopyInQVHosted
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE @core RQ3CAAQuillView RQ3CAASocket RQ3CAATools RQ3CAAVek cat-model
          TEST    rq3-command-testing rq3-system-testing rq3-web-client-testing RQ3CAACmdCloseQVHosted
                  RQ3CAACmdDisplayProperties RQ3CAACmdImpactAnalysis RQ3CAACmdQVAction RQ3CAACmdReturnToCATIA
                  RQ3CAACmdShowInCorvane RQ3CAACmdStartQVHosted RQ3CAAQVIHM RQ3CAAQVTools RQ3CAAWebBrowser
                  cat-dialog cat-frame companion webview)
rq3_entry(RQ3CAACmdCreateCATPartDataset plugin src/commands/catalog-lookup-web/RQ3CAACmdCreateCATPartDataset
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE @core RQ3CAASocket)
rq3_entry(RQ3CAACmdCreateCATProductDataset plugin src/commands/catalog-lookup-web/RQ3CAACmdCreateCATProductDataset
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE @core RQ3CAASocket)
rq3_entry(RQ3CAACmdDisconnectGateway plugin src/commands/catalog-lookup-web/RQ3CAACmdDisconnectGateway
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE RQ3CAAEnvironment RQ3CAAEnvironmentProcess RQ3CAAJournaling RQ3CAASocket RQ3CAATools
                  RQ3CAAUtils)
rq3_entry(RQ3CAACmdDisplayProperties plugin src/commands/catalog-lookup-web/RQ3CAACmdDisplayProperties
          PUBLIC  RQ3CAACmd RQ3CAACmdShowInCorvane cat-system windows
          PRIVATE @core RQ3CAASocket)
rq3_entry(RQ3CAACmdDocumentation plugin src/commands/catalog-lookup-web/RQ3CAACmdDocumentation
          PUBLIC  RQ3CAACmd cat-dialog cat-system windows
          PRIVATE @core cat-frame
          TEST    rq3-command-testing rq3-system-testing RQ3CAAEnvironmentConfig)
rq3_entry(RQ3CAACmdImpactAnalysis plugin src/commands/catalog-lookup-web/RQ3CAACmdImpactAnalysis
          PUBLIC  RQ3CAACmd RQ3CAACmdShowInCorvane cat-system windows
          PRIVATE @core RQ3CAASocket)
rq3_entry(RQ3CAACmdLoadAllDocumentsInCatalog plugin src/commands/catalog-lookup-web/RQ3CAACmdLoadAllDocumentsInCatalog
          PUBLIC  RQ3CAACmd cat-system
          PRIVATE @core RQ3CAACatalogBrowser RQ3CAASocket RQ3CAATools Vek cat-model)
rq3_entry(RQ3CAACmdOpenKLIXLoader plugin src/commands/catalog-lookup-web/RQ3CAACmdOpenKLIXLoader
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE RQ3CAAEnvironment RQ3CAAEnvironmentProcess RQ3CAAErrorMessageHandler RQ3CAASocket
                  RQ3CAATools RQ3CAAUtils)
rq3_entry(RQ3CAACmdQVAction plugin src/commands/catalog-lookup-web/RQ3CAACmdQVAction
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE RQ3CAAEnvironment RQ3CAAEnvironmentProcess RQ3CAAIHMMessageDialog RQ3CAASocket)
rq3_entry(RQ3CAACmdRefreshDocumentInCatalog plugin src/commands/catalog-lookup-web/RQ3CAACmdRefreshDocumentInCatalog
          PUBLIC  RQ3CAACmd cat-system
          PRIVATE @core RQ3CAASocket)
rq3_entry(RQ3CAACmdReloadCatalogBrowser plugin src/commands/catalog-lookup-web/RQ3CAACmdReloadCatalogBrowser
          PUBLIC  RQ3CAACmd cat-system
          PRIVATE RQ3CAACatalogBrowser RQ3CAAEnvironment RQ3CAAEnvironmentProcess RQ3CAAErrorMessageHandler
                  RQ3CAAJournaling RQ3CAASocket RQ3CAATools cat-model)
rq3_entry(RQ3CAACmdReturnToCATIA plugin src/commands/catalog-lookup-web/RQ3CAACmdReturnToCATIA
          PUBLIC  RQ3CAACmd cat-system
          PRIVATE RQ3CAAUtilsOSWindows windows)
rq3_entry(RQ3CAACmdShowInCorvane plugin src/commands/catalog-lookup-web/RQ3CAACmdShowInCorvane
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE @core RQ3CAAQuillView RQ3CAASocket RQ3CAATools RQ3CAAVek Vek
          TEST    rq3-command-testing rq3-system-testing RQ3CAACmdDisplayProperties RQ3CAACmdImpactAnalysis
                  cat-frame cat-model companion)
rq3_entry(RQ3CAACmdShowInCorvaneFromQV plugin src/commands/catalog-lookup-web/RQ3CAACmdShowInCorvaneFromQV
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE @core RQ3CAASocket RQ3CAATools)
rq3_entry(RQ3CAACmdShowInformation plugin src/commands/catalog-lookup-web/RQ3CAACmdShowInformation
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE RQ3CAAAPIDialog RQ3CAAEnvironment RQ3CAAEnvironmentProcess RQ3CAAErrorMessageHandler
                  RQ3CAAInformationWindow RQ3CAAIWDialog RQ3CAAJournaling RQ3CAASocket RQ3CAATools
                  RQ3CAAUtilsOSWindows cat-dialog cat-frame cat-model
          TEST    rq3-command-testing RQ3CAAWebBrowser webview)
rq3_entry(RQ3CAACmdShowInformationUpdateSettings plugin src/commands/catalog-lookup-web/RQ3CAACmdShowInformationUpdateSettings
          PUBLIC  RQ3CAACmd cat-system
          PRIVATE RQ3CAAEnvironment RQ3CAAEnvironmentProcess RQ3CAAErrorMessageHandler RQ3CAAJournaling
          TEST    rq3-command-testing RQ3CAAInformationWindow)
rq3_entry(RQ3CAACmdStartCorvane plugin src/commands/catalog-lookup-web/RQ3CAACmdStartCorvane
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE @core RQ3CAAAPIDialog RQ3CAASocket RQ3CAATools
          TEST    rq3-command-testing rq3-system-testing RQ3CAACmdAboutIntegration RQ3CAACmdCheckInQV
                  RQ3CAACmdCheckOutQV RQ3CAACmdCreateCATPartDataset RQ3CAACmdCreateCATProductDataset
                  RQ3CAACmdDisconnectGateway RQ3CAACmdOpenKLIXLoader RQ3CAACmdShowInCorvaneFromQV
                  RQ3CAACmdUserSettings companion)
rq3_entry(RQ3CAACmdStartQVHosted plugin src/commands/catalog-lookup-web/RQ3CAACmdStartQVHosted
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE @core RQ3CAASocket RQ3CAATools)
rq3_entry(RQ3CAACmdUserSettings plugin src/commands/catalog-lookup-web/RQ3CAACmdUserSettings
          PUBLIC  RQ3CAACmd cat-system windows
          PRIVATE @core RQ3CAASocket)

# extensions
rq3_entry(RQ3CAAEntryPointsImpl plugin src/extensions/RQ3CAAEntryPointsImpl
          PUBLIC  RQ3CAAEntryPointsInterfaces cat-system
          PRIVATE cat-model windows)
rq3_entry(RQ3CAAEntryPointsInterfaces library src/extensions/RQ3CAAEntryPointsInterfaces PUBLIC cat-system)
rq3_entry(RQ3CAAEntryPointsUI library src/extensions/RQ3CAAEntryPointsUI PUBLIC cat-dialog cat-frame cat-system)
rq3_entry(RQ3CAAIWDialog library src/extensions/RQ3CAAIWDialog
          PUBLIC  cat-dialog cat-system windows
          PRIVATE RQ3CAAAPIDialog RQ3CAAUtils RQ3CAAUtilsOSWindows RQ3CAAWebBrowser cat-frame
          TEST    rq3-system-testing RQ3CAADebug RQ3CAAQVTools mfc webview)
rq3_entry(RQ3CAAInformationWindow library src/extensions/RQ3CAAInformationWindow
          PUBLIC  cat-system windows
          PRIVATE RQ3CAAIWDialog RQ3CAAToolbarEnvironment RQ3CAAUtils cat-dialog cat-frame cat-model
          TEST    rq3-system-testing RQ3CAADebug RQ3CAAWebBrowser webview)
rq3_entry(RQ3CAAMaskImpl plugin src/extensions/RQ3CAAMaskImpl
          PUBLIC  RQ3CAAMaskInterfaces cat-model cat-system
          PRIVATE cat-frame)
rq3_entry(RQ3CAAMaskInterfaces library src/extensions/RQ3CAAMaskInterfaces PUBLIC cat-system)
rq3_entry(RQ3CAAPropertyPageIHM library src/extensions/RQ3CAAPropertyPageIHM
          PUBLIC  cat-dialog cat-frame cat-system windows
          PRIVATE RQ3CAAEntryPointsUI RQ3CAASystemEnv RQ3CAATools cat-model)
rq3_entry(RQ3CAAPropertyPageImpl plugin src/extensions/RQ3CAAPropertyPageImpl
          PUBLIC  RQ3CAAPropertyPageInterfaces cat-frame cat-system
          PRIVATE RQ3CAAPropertyPageIHM cat-model
          TEST    rq3-system-testing RQ3CAATools cat-dialog)
rq3_entry(RQ3CAAPropertyPageInterfaces library src/extensions/RQ3CAAPropertyPageInterfaces
          PUBLIC  cat-frame cat-system)

# addin-session
rq3_entry(RQ3CAAPowerInput library src/addin-session/RQ3CAAPowerInput
          PUBLIC  cat-dialog cat-system windows
          PRIVATE RQ3CAAAPIApplicationFrame RQ3CAACmdHighlight RQ3CAADebug RQ3CAAInformationWindow RQ3CAAIWDialog
                  RQ3CAAJournaling RQ3CAAPowerInputNotification RQ3CAAQuillView RQ3CAAQVTools RQ3CAAUtils
                  RQ3CAAUtilsOSWindows cat-frame
          TEST    rq3-system-testing rq3-web-client-testing RQ3CAAEnvironment RQ3CAAEnvironmentConfig
                  RQ3CAAEnvironmentProcess RQ3CAAQVIHM RQ3CAAWebBrowser cat-model mfc webview)
rq3_entry(RQ3CAAProvider library src/addin-session/RQ3CAAProvider
          PUBLIC  cat-model cat-system
          PRIVATE RQ3CAADebug RQ3CAAToolbarContextualMenuAddin cat-frame)
rq3_entry(RQ3CAAProviderImpl plugin src/addin-session/RQ3CAAProviderImpl
          PUBLIC  RQ3CAAProviderInterfaces cat-frame cat-system
          PRIVATE RQ3CAADebug RQ3CAAProvider cat-model
          TEST    rq3-system-testing RQ3CAAToolbarContextualMenuAddin RQ3CAAToolbarEnvironment)
rq3_entry(RQ3CAAProviderInterfaces library src/addin-session/RQ3CAAProviderInterfaces PUBLIC cat-system)
rq3_entry(RQ3CAASession plugin src/addin-session/RQ3CAASession
          PUBLIC  cat-frame cat-system windows
          PRIVATE RQ3CAADebug RQ3CAAEnvironmentConfig RQ3CAAInformationWindow RQ3CAAIWDialog RQ3CAAPowerInput
                  RQ3CAAQuillView RQ3CAAQVTools RQ3CAASocket RQ3CAAToolbarEnvironment RQ3CAAToolsType
                  RQ3CAAUtils RQ3CAAWebBrowser cat-dialog
          TEST    rq3-system-testing RQ3CAAEnvironment RQ3CAAEnvironmentProcess webview)
rq3_entry(RQ3CAAToolbarContextualMenuAddin plugin src/addin-session/RQ3CAAToolbarContextualMenuAddin
          PUBLIC  cat-frame cat-system
          PRIVATE RQ3CAAToolbarEnvironment RQ3CAAToolbarHeader cat-model
          TEST    rq3-system-testing)
rq3_entry(RQ3CAAToolbarCorAddCATShapeAddin plugin src/addin-session/RQ3CAAToolbarCorAddCATShapeAddin
          PUBLIC  RQ3CAAToolbarHeader cat-frame cat-system)
rq3_entry(RQ3CAAToolbarCorImportAddin plugin src/addin-session/RQ3CAAToolbarCorImportAddin
          PUBLIC  RQ3CAAToolbarHeader cat-frame cat-system)
rq3_entry(RQ3CAAToolbarCorLoadAddin plugin src/addin-session/RQ3CAAToolbarCorLoadAddin
          PUBLIC  RQ3CAAToolbarHeader cat-frame cat-system)
rq3_entry(RQ3CAAToolbarCorMenuAddin plugin src/addin-session/RQ3CAAToolbarCorMenuAddin
          PUBLIC  RQ3CAAToolbarHeader cat-frame cat-system)
rq3_entry(RQ3CAAToolbarCorReplaceLoadAsCgrAddin plugin src/addin-session/RQ3CAAToolbarCorReplaceLoadAsCgrAddin
          PUBLIC  RQ3CAAToolbarHeader cat-frame cat-system
          PRIVATE RQ3CAAToolbarEnvironment
          TEST    rq3-system-testing)
rq3_entry(RQ3CAAToolbarCorSaveAddin plugin src/addin-session/RQ3CAAToolbarCorSaveAddin
          PUBLIC  RQ3CAAToolbarHeader cat-frame cat-system)
rq3_entry(RQ3CAAToolbarCorUtilityAddin plugin src/addin-session/RQ3CAAToolbarCorUtilityAddin
          PUBLIC  RQ3CAAToolbarHeader cat-frame cat-system
          PRIVATE RQ3CAAToolbarEnvironment
          TEST    rq3-system-testing)
rq3_entry(RQ3CAAToolbarEnvironment library src/addin-session/RQ3CAAToolbarEnvironment
          PUBLIC  cat-system windows
          PRIVATE cat-frame
          TEST    rq3-system-testing)
rq3_entry(RQ3CAAToolbarHeader library src/addin-session/RQ3CAAToolbarHeader
          PUBLIC  cat-frame cat-system
          TEST    RQ3CAACmdCATScript RQ3CAACmdSave)

# scripting
rq3_entry(RQ3CAACATScriptImpl plugin src/scripting/RQ3CAACATScriptImpl
          PUBLIC  RQ3CAACATScriptInterfaces cat-model cat-system
          PRIVATE @core RQ3CAAAPIApplicationFrame RQ3CAAAPIDialog RQ3CAAAPIDraftingInterfaces
                  RQ3CAAAPIObjectModelerBase RQ3CAACatalogBrowser RQ3CAACmd RQ3CAACmdCreateAllSpreadSheets
                  RQ3CAACmdHighlight RQ3CAACmdLifeCycle RQ3CAACmdMultiProc RQ3CAACmdSave RQ3CAACmdStateDetails
                  RQ3CAAEnvironmentConfig RQ3CAAPowerInput RQ3CAAQuillView RQ3CAASocket RQ3CAASystemEnv RQ3CAATools
                  RQ3CAAUtilsOSWindows RQ3CAAVek VekTools com windows
          TEST    rq3-command-testing rq3-system-testing rq3-document-bytes rq3-installation-scripts cat-frame
                  RQ3CAACmdCATScript RQ3CAAEntryPointsImpl RQ3CAAMaskImpl)
rq3_entry(RQ3CAACATScriptInterfaces library src/scripting/RQ3CAACATScriptInterfaces
          PUBLIC  RQ3CAAUtils cat-model cat-system)
# the sample installation's scripts, as bodies of the host's script engine (the host and tests register them)
rq3_entry(rq3-installation-scripts support src/scripting/installation-scripts
          PRIVATE RQ3CAACATScriptInterfaces cat-frame cat-model cat-system com windows)

# page-joiner
# Links no other deliverable: only the COM runtime and, there, the PDF printer product's classes.
rq3_entry(PageJoiner program src/page-joiner/PageJoiner PRIVATE com pdf-printer windows)
