--TEST--
Destinations, actions, bookmarks and file specifications: overload and type errors end the script with their messages
--FILE--
<?php
$cases = array(
    'new_destination(null);',
    'new_destination(5);',
    'new_destination(new_destination(), 1);',
    'destination_createxyz(null, 1, 2, 3);',
    'destination_createfitr(new_obj(), 1, 2, 3, 4);',
    'destination_setpage(new_destination(), null);',
    'destination_isvalid(null);',
    'destination_getpage(new_obj());',
    'destination_mp_dest_set(new_destination(), null);',
    'new_action(null);',
    'new_action(5);',
    'action_creategoto(null);',
    'action_creategoto(5, 3, new_destination());',
    'action_creategoto("k", 1, null);',
    'action_creategotoremote(new_filespec(), "1");',
    'action_creategotoremote(null, 1, true);',
    'action_createuri(pdfdoc_getsdfdoc(new_pdfdoc()), null);',
    'action_createuri(new_pdfdoc(), "x");',
    'action_createlaunch(null, "x");',
    'action_createsubmitform(null);',
    'action_createhidefield(pdfdoc_getsdfdoc(new_pdfdoc()), 2, array("a", 5));',
    'action_createhidefield(pdfdoc_getsdfdoc(new_pdfdoc()), 1, 5);',
    'action_createhidefield(null, 0, null);',
    'action_executekeystrokeaction(new_action(), 5);',
    'action_executekeystrokeaction(null, null);',
    'action_createinternal(5);',
    'action_mp_action_set(new_action(), null);',
    'action_gettype(null);',
    'action_setformactionflag(new_obj(), 0, true);',
    'new_bookmark(null);',
    'new_bookmark(5);',
    'bookmark_create(null, "t");',
    'bookmark_create(pdfdoc_getsdfdoc(new_pdfdoc()), "t");',
    'bookmark_addchild(new_bookmark(), null);',
    'bookmark_addchild(new_bookmark(), 5);',
    'bookmark_addnext(new_bookmark(), 5);',
    'bookmark_addprev(new_bookmark(), 5.0);',
    'bookmark_setaction(new_bookmark(), null);',
    'bookmark_setcolor(new_bookmark(), 1, 0, 0);',
    'bookmark_setcolor(new_bookmark(), 1.0, 0.0, 0.0, 0.0);',
    'bookmark_mp_obj_set(new_bookmark(), null);',
    'bookmark_gettitle(null);',
    'pdfdoc_addrootbookmark(new_pdfdoc(), null);',
    'pdfdoc_getfirstbookmark(new_bookmark());',
    'new_filespec(null);',
    'new_filespec(5);',
    'filespec_create(pdfdoc_getsdfdoc(new_pdfdoc()), "p", 0);',
    'filespec_create(pdfdoc_getsdfdoc(new_pdfdoc()), 42);',
    'filespec_create(new_pdfdoc(), "p");',
    'filespec_create(null, "p");',
    'filespec_createurl(null, "u");',
    'filespec_export(new_filespec(), 5);',
    'filespec_mp_impl_set(new_filespec(), null);',
    'filespec_isvalid(null);',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($code) . ' 2>&1');
    if (preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m)) echo $m[1], "\n";
    else echo trim($out), "\n";
}
// Functions without overloads given another count warn and return null.
var_dump(destination_getpage(), action_executekeystrokeaction(new_action()), bookmark_gettitle());
?>
--EXPECTF--
Type error in argument 1 of new_Destination. Expected SWIGTYPE_p_korvane__PDF__Destination
No matching function for overloaded 'new_Destination'
No matching function for overloaded 'new_Destination'
Type error in argument 1 of Destination_CreateXYZ. Expected SWIGTYPE_p_korvane__PDF__Page
Type error in argument 1 of Destination_CreateFitR. Expected SWIGTYPE_p_korvane__PDF__Page
Type error in argument 2 of Destination_SetPage. Expected SWIGTYPE_p_korvane__PDF__Page
this pointer is NULL
Type error in argument 1 of Destination_GetPage. Expected SWIGTYPE_p_korvane__PDF__Destination
Type error in argument 2 of Destination_mp_dest_set. Expected SWIGTYPE_p_QVX_Destination
Type error in argument 1 of new_Action. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'new_Action'
Type error in argument 1 of Action_CreateGoto. Expected SWIGTYPE_p_korvane__PDF__Destination
No matching function for overloaded 'Action_CreateGoto'
Type error in argument 3 of Action_CreateGoto. Expected SWIGTYPE_p_korvane__PDF__Destination
No matching function for overloaded 'Action_CreateGotoRemote'
Type error in argument 1 of Action_CreateGotoRemote. Expected SWIGTYPE_p_korvane__PDF__FileSpec
Type error in argument 2 of Action_CreateURI. Expected SWIGTYPE_p_korvane__UString
No matching function for overloaded 'Action_CreateURI'
Type error in argument 1 of Action_CreateLaunch. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 1 of Action_CreateSubmitForm. Expected SWIGTYPE_p_korvane__PDF__FileSpec
Expected a string
Expected a string
Type error in argument 1 of Action_CreateHideField. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 2 of Action_ExecuteKeyStrokeAction. Expected SWIGTYPE_p_KeyStrokeEventData
this pointer is NULL
Type error in argument 1 of Action_CreateInternal. Expected SWIGTYPE_p_ptrdiff_t
Type error in argument 2 of Action_mp_action_set. Expected SWIGTYPE_p_QVX_Action
this pointer is NULL
Type error in argument 1 of Action_SetFormActionFlag. Expected SWIGTYPE_p_korvane__PDF__Action
Type error in argument 1 of new_Bookmark. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'new_Bookmark'
Type error in argument 1 of Bookmark_Create. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
Type error in argument 1 of Bookmark_Create. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
Type error in argument 2 of Bookmark_AddChild. Expected SWIGTYPE_p_korvane__PDF__Bookmark
No matching function for overloaded 'Bookmark_AddChild'
No matching function for overloaded 'Bookmark_AddNext'
No matching function for overloaded 'Bookmark_AddPrev'
Type error in argument 2 of Bookmark_SetAction. Expected SWIGTYPE_p_korvane__PDF__Action
No matching function for overloaded 'Bookmark_SetColor'
No matching function for overloaded 'Bookmark_SetColor'
Type error in argument 2 of Bookmark_mp_obj_set. Expected SWIGTYPE_p_QVX_Bookmark
this pointer is NULL
Type error in argument 2 of PDFDoc_AddRootBookmark. Expected SWIGTYPE_p_korvane__PDF__Bookmark
Type error in argument 1 of PDFDoc_GetFirstBookmark. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
Type error in argument 1 of new_FileSpec. Expected SWIGTYPE_p_korvane__PDF__FileSpec
No matching function for overloaded 'new_FileSpec'
No matching function for overloaded 'FileSpec_Create'
No matching function for overloaded 'FileSpec_Create'
No matching function for overloaded 'FileSpec_Create'
Type error in argument 1 of FileSpec_Create. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 1 of FileSpec_CreateURL. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
No matching function for overloaded 'FileSpec_Export'
Type error in argument 2 of FileSpec_mp_impl_set. Expected SWIGTYPE_p_QVX_FileSpec
this pointer is NULL

Warning: Wrong parameter count for destination_getpage() in %s on line %d

Warning: Wrong parameter count for action_executekeystrokeaction() in %s on line %d

Warning: Wrong parameter count for bookmark_gettitle() in %s on line %d
NULL
NULL
NULL
