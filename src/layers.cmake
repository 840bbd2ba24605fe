# The layers of src/, lowest first (in the order of their ranks). A source may include its own layer and layers of a lower rank,
# never a layer of its own rank or above: so nothing includes upward, and no area includes another.
# A third field names the one folder whose files alone may use the layer (the pieces the outbound
# workflows share are theirs only). Every folder of src/ belongs to a layer of this table: the
# build makes one library of each (cmake/DorvexLayers.cmake) and the layer test
# (tests/scripts/check_layers.cmake) reads every include against it.
set(DX_LAYERS
    # rank  folder                used only by
    "0      platform"
    "1      platform/middleware"
    "1      platform/grid"
    "1      platform/report"
    "2      platform/workbook"
    "2      platform/mail"
    "3      core"
    "4      dialogs"
    "5      bases/pattern"
    "6      bases/docscreen"
    "6      bases/inquiryframe"
    "7      bases/batchscreen"
    "8      masterdialogs"
    "8      outbound              outbound"
    # The report forms the areas print.
    "8      reports"
    # The areas: screens and their logic, one folder each.
    "9      admin"
    "9      masterdata"
    "9      inbound"
    "9      transfer"
    "9      disposal"
    "9      outbound/slips"
    "9      outbound/printrun"
    "9      outbound/intake"
    "9      outbound/imports"
    "9      outbound/inspection"
    "9      outbound/parcels"
    "9      outbound/newbooks"
    "9      outbound/partnerexport"
    "9      outbound/site"
    "9      inquiries"
    "9      billing"
    "9      closing"
    "9      stocktaking"
    "9      figures"
    "9      statistics"
    "9      dayoutbound"
    "10     app"
    # main.cpp and the precompiled header.
    "11     ."
)
