--TEST--
Optional content, structure and PDF/A: type errors, null objects and overloads end the script with their messages; another argument count warns
--FILE--
<?php
$setup = '$doc = new_pdfdoc(); pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc)); $g = group_create($doc, "G");' .
    ' $c = pdfdoc_getocgconfig($doc); $ctx = new_context($c); $m = ocmd_create($doc, pdfdoc_getocgs($doc), 1);' .
    ' $t = stree_create($doc); $e = selement_create($doc, "P"); stree_insert($t, $e, -1);' .
    ' selement_createcontentitem($e, $doc, pdfdoc_getpage($doc, 1)); $ci = selement_getascontentitem($e, 0);' .
    ' $bytes = pdfdoc_save($doc, 0); $r = new_pdfacompliance(false, $bytes, strlen($bytes)); ';
$cases = array(
    // Configurations.
    'new_config(null);', 'new_config();', 'config_create(null, true);', 'config_setorder($c, null);',
    'config_setinitbasestate($c, 5);', 'config_setinitbasestate($c, null);', 'config_setinitbasestate(null);',
    'config_getname(new_rect());', 'config_mp_obj_set($c, null);', 'config_mp_obj_set($c, $ctx);',
    // Groups.
    'new_group(null);', 'new_group();', 'new_group($g, $g);', 'group_create(null, "x");',
    'group_getcurrentstate($g, null);', 'group_setcurrentstate($g, null, true);', 'group_getinitialstate($g, $ctx);',
    'group_setlocked($g, null, true);', 'group_setintent($g, null);', 'group_getname(null);',
    // Contexts.
    'new_context(null);', 'new_context();', 'new_context($g);', 'context_getstate($ctx, null);',
    'context_createinternal(5);', 'context_createinternal(null);', 'context_mp_obj_set($ctx, null);',
    'context_destroy(new_rect());',
    // Membership dictionaries.
    'new_ocmd(null);', 'new_ocmd();', 'ocmd_create($doc, null, OCMD_e_AllOn);', 'ocmd_create(null, $g, 0);',
    'ocmd_iscurrentlyvisible($m, null);', 'ocmd_iscurrentlyvisible(null, $ctx);',
    // The tree, role and class maps.
    'new_stree(null);', 'new_stree(1);', 'stree_create(null);', 'stree_insert($t, null, 0);',
    'stree_getrolemap(null);', 'new_rolemap(null);', 'new_rolemap();', 'new_classmap(null);', 'new_classmap(1, 2);',
    // Elements and content items.
    'new_selement(null);', 'new_selement(1, 2);', 'selement_insert($e, null, 0);',
    'selement_createcontentitem($e, $doc, null);', 'selement_createcontentitem($e, null, pdfdoc_getpage($doc, 1));',
    'selement_createcontentitem($e, $doc, pdfdoc_getpage($doc, 1), 2.0);',
    'selement_createcontentitem($e, $doc, pdfdoc_getpage($doc, 1), "0");', 'selement_mp_elem_set($e, null);',
    'selement_gettype(null);', 'new_contentitem();', 'new_contentitem(null);', 'new_contentitem($e);',
    'contentitem_mp_item_set($ci, null);', 'contentitem_getpage(new_rect());', 'new_attrobj(null);',
    'new_attrobj(1);',
    // PDF/A.
    'new_pdfacompliance(null);', 'new_pdfacompliance(1, "x.pdf");', 'new_pdfacompliance(true, "x.pdf", null);',
    'new_pdfacompliance(true, $bytes, 1.5);', 'new_pdfacompliance();', 'pdfacompliance_saveas($r, 1);',
    'pdfacompliance_saveas($r, "p", 1);', 'pdfacompliance_geterrorcount(new_rect());',
    'pdfacompliance_destroy(null);', 'pdfacompliance_mp_pdfac_set($r, null);',
    'pdfacompliance_mp_pdfac_set(new_rect(), null);', 'pdfacompliance_getrefobj(null, 1, 2);',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($setup . $code) . ' 2>&1');
    if (preg_match('/Fatal error:\s+(.*) in Command line code on line \d+/', $out, $m)) echo $code, "\n  ", $m[1], "\n";
    else echo $code, "\n  no fatal error: ", trim($out), "\n";
}
// Another argument count of a function without overloads warns and returns null.
var_dump(config_getname(), group_isvalid(), context_getocmode(), ocmd_getocgs(), stree_getkid(),
    selement_gettype(), contentitem_getmcid(), attrobj_getowner(), pdfacompliance_geterror());
--EXPECTF--
new_config(null);
  Type error in argument 1 of new_Config. Expected SWIGTYPE_p_korvane__SDF__Obj
new_config();
  No matching function for overloaded 'new_Config'
config_create(null, true);
  Type error in argument 1 of Config_Create. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
config_setorder($c, null);
  Type error in argument 2 of Config_SetOrder. Expected SWIGTYPE_p_korvane__SDF__Obj
config_setinitbasestate($c, 5);
  No matching function for overloaded 'Config_SetInitBaseState'
config_setinitbasestate($c, null);
  No matching function for overloaded 'Config_SetInitBaseState'
config_setinitbasestate(null);
  this pointer is NULL
config_getname(new_rect());
  Type error in argument 1 of Config_GetName. Expected SWIGTYPE_p_korvane__PDF__OCG__Config
config_mp_obj_set($c, null);
  Type error in argument 2 of Config_mp_obj_set. Expected SWIGTYPE_p_QVX_OCGConfig
config_mp_obj_set($c, $ctx);
  Type error in argument 2 of Config_mp_obj_set. Expected SWIGTYPE_p_QVX_OCGConfig
new_group(null);
  Type error in argument 1 of new_Group. Expected SWIGTYPE_p_korvane__SDF__Obj
new_group();
  No matching function for overloaded 'new_Group'
new_group($g, $g);
  No matching function for overloaded 'new_Group'
group_create(null, "x");
  Type error in argument 1 of Group_Create. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
group_getcurrentstate($g, null);
  Type error in argument 2 of Group_GetCurrentState. Expected SWIGTYPE_p_korvane__PDF__OCG__Context
group_setcurrentstate($g, null, true);
  Type error in argument 2 of Group_SetCurrentState. Expected SWIGTYPE_p_korvane__PDF__OCG__Context
group_getinitialstate($g, $ctx);
  Type error in argument 2 of Group_GetInitialState. Expected SWIGTYPE_p_korvane__PDF__OCG__Config
group_setlocked($g, null, true);
  Type error in argument 2 of Group_SetLocked. Expected SWIGTYPE_p_korvane__PDF__OCG__Config
group_setintent($g, null);
  Type error in argument 2 of Group_SetIntent. Expected SWIGTYPE_p_korvane__SDF__Obj
group_getname(null);
  this pointer is NULL
new_context(null);
  Type error in argument 1 of new_Context. Expected SWIGTYPE_p_korvane__PDF__OCG__Context
new_context();
  No matching function for overloaded 'new_Context'
new_context($g);
  No matching function for overloaded 'new_Context'
context_getstate($ctx, null);
  Type error in argument 2 of Context_GetState. Expected SWIGTYPE_p_korvane__PDF__OCG__Group
context_createinternal(5);
  Type error in argument 1 of Context_CreateInternal. Expected SWIGTYPE_p_ptrdiff_t
context_createinternal(null);
  Type error in argument 1 of Context_CreateInternal. Expected SWIGTYPE_p_ptrdiff_t
context_mp_obj_set($ctx, null);
  Type error in argument 2 of Context_mp_obj_set. Expected SWIGTYPE_p_QVX_OCGContext
context_destroy(new_rect());
  Type error in argument 1 of Context_Destroy. Expected SWIGTYPE_p_korvane__PDF__OCG__Context
new_ocmd(null);
  Type error in argument 1 of new_OCMD. Expected SWIGTYPE_p_korvane__SDF__Obj
new_ocmd();
  No matching function for overloaded 'new_OCMD'
ocmd_create($doc, null, OCMD_e_AllOn);
  Type error in argument 2 of OCMD_Create. Expected SWIGTYPE_p_korvane__SDF__Obj
ocmd_create(null, $g, 0);
  Type error in argument 1 of OCMD_Create. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
ocmd_iscurrentlyvisible($m, null);
  Type error in argument 2 of OCMD_IsCurrentlyVisible. Expected SWIGTYPE_p_korvane__PDF__OCG__Context
ocmd_iscurrentlyvisible(null, $ctx);
  this pointer is NULL
new_stree(null);
  Type error in argument 1 of new_STree. Expected SWIGTYPE_p_korvane__PDF__Struct__STree
new_stree(1);
  No matching function for overloaded 'new_STree'
stree_create(null);
  Type error in argument 1 of STree_Create. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
stree_insert($t, null, 0);
  Type error in argument 2 of STree_Insert. Expected SWIGTYPE_p_korvane__PDF__Struct__SElement
stree_getrolemap(null);
  this pointer is NULL
new_rolemap(null);
  Type error in argument 1 of new_RoleMap. Expected SWIGTYPE_p_korvane__SDF__Obj
new_rolemap();
  No matching function for overloaded 'new_RoleMap'
new_classmap(null);
  Type error in argument 1 of new_ClassMap. Expected SWIGTYPE_p_korvane__SDF__Obj
new_classmap(1, 2);
  No matching function for overloaded 'new_ClassMap'
new_selement(null);
  Type error in argument 1 of new_SElement. Expected SWIGTYPE_p_korvane__SDF__Obj
new_selement(1, 2);
  No matching function for overloaded 'new_SElement'
selement_insert($e, null, 0);
  Type error in argument 2 of SElement_Insert. Expected SWIGTYPE_p_korvane__PDF__Struct__SElement
selement_createcontentitem($e, $doc, null);
  Type error in argument 3 of SElement_CreateContentItem. Expected SWIGTYPE_p_korvane__PDF__Page
selement_createcontentitem($e, null, pdfdoc_getpage($doc, 1));
  Type error in argument 2 of SElement_CreateContentItem. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
selement_createcontentitem($e, $doc, pdfdoc_getpage($doc, 1), 2.0);
  No matching function for overloaded 'SElement_CreateContentItem'
selement_createcontentitem($e, $doc, pdfdoc_getpage($doc, 1), "0");
  No matching function for overloaded 'SElement_CreateContentItem'
selement_mp_elem_set($e, null);
  Type error in argument 2 of SElement_mp_elem_set. Expected SWIGTYPE_p_QVX_SElement
selement_gettype(null);
  this pointer is NULL
new_contentitem();
  No matching function for overloaded 'new_ContentItem'
new_contentitem(null);
  Type error in argument 1 of new_ContentItem. Expected SWIGTYPE_p_korvane__PDF__Struct__ContentItem
new_contentitem($e);
  No matching function for overloaded 'new_ContentItem'
contentitem_mp_item_set($ci, null);
  Type error in argument 2 of ContentItem_mp_item_set. Expected SWIGTYPE_p_QVX_ContentItem
contentitem_getpage(new_rect());
  Type error in argument 1 of ContentItem_GetPage. Expected SWIGTYPE_p_korvane__PDF__Struct__ContentItem
new_attrobj(null);
  Type error in argument 1 of new_AttrObj. Expected SWIGTYPE_p_korvane__SDF__Obj
new_attrobj(1);
  No matching function for overloaded 'new_AttrObj'
new_pdfacompliance(null);
  Type error in argument 1 of new_PDFACompliance. Expected SWIGTYPE_p_QVX_PDFACompliance
new_pdfacompliance(1, "x.pdf");
  No matching function for overloaded 'new_PDFACompliance'
new_pdfacompliance(true, "x.pdf", null);
  No matching function for overloaded 'new_PDFACompliance'
new_pdfacompliance(true, $bytes, 1.5);
  No matching function for overloaded 'new_PDFACompliance'
new_pdfacompliance();
  No matching function for overloaded 'new_PDFACompliance'
pdfacompliance_saveas($r, 1);
  No matching function for overloaded 'PDFACompliance_SaveAs'
pdfacompliance_saveas($r, "p", 1);
  No matching function for overloaded 'PDFACompliance_SaveAs'
pdfacompliance_geterrorcount(new_rect());
  Type error in argument 1 of PDFACompliance_GetErrorCount. Expected SWIGTYPE_p_korvane__PDF__PDFA__PDFACompliance
pdfacompliance_destroy(null);
  this pointer is NULL
pdfacompliance_mp_pdfac_set($r, null);
  Type error in argument 2 of PDFACompliance_mp_pdfac_set. Expected SWIGTYPE_p_QVX_PDFACompliance
pdfacompliance_mp_pdfac_set(new_rect(), null);
  Type error in argument 1 of PDFACompliance_mp_pdfac_set. Expected SWIGTYPE_p_korvane__PDF__PDFA__PDFACompliance
pdfacompliance_getrefobj(null, 1, 2);
  this pointer is NULL

Warning: Wrong parameter count for config_getname() in %s on line %d

Warning: Wrong parameter count for group_isvalid() in %s on line %d

Warning: Wrong parameter count for context_getocmode() in %s on line %d

Warning: Wrong parameter count for ocmd_getocgs() in %s on line %d

Warning: Wrong parameter count for stree_getkid() in %s on line %d

Warning: Wrong parameter count for selement_gettype() in %s on line %d

Warning: Wrong parameter count for contentitem_getmcid() in %s on line %d

Warning: Wrong parameter count for attrobj_getowner() in %s on line %d

Warning: Wrong parameter count for pdfacompliance_geterror() in %s on line %d
NULL
NULL
NULL
NULL
NULL
NULL
NULL
NULL
NULL
