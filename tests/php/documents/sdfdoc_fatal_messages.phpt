--TEST--
SDF documents: overload and type errors end the script with their messages
--FILE--
<?php
$cases = array(
    'new_sdfdoc(5);',
    'new_sdfdoc("x", "5");',
    'new_sdfdoc(null);',
    'new_sdfdoc(new_obj());',
    'sdfdoc_close(null);',
    'sdfdoc_close(new_obj());',
    'sdfdoc_save(new_sdfdoc(), 0, null);',
    'sdfdoc_save(new_sdfdoc(), "x.pdf", 0);',
    'sdfdoc_save(new_sdfdoc(), 0.0, "");',
    'sdfdoc_trylock(new_sdfdoc(), "5");',
    'sdfdoc_trylock(new_sdfdoc(), 1, 2);',
    'sdfdoc_trylockread(new_sdfdoc(), 1.5);',
    'sdfdoc_createinternal(5);',
    'sdfdoc_createinternal(null);',
    'sdfdoc_mp_doc_set(new_sdfdoc(), null);',
    'sdfdoc_importobj(new_sdfdoc(), null, true);',
    'sdfdoc_importobjs(new_sdfdoc(), null);',
    'sdfdoc_createindirectstring(new_sdfdoc(), "abc", "3");',
    'sdfdoc_createindirectstring(new_sdfdoc(), "abc", 3.0);',
    'sdfdoc_createindirectstream(new_sdfdoc(), "abc");',
    'sdfdoc_createindirectstream(new_sdfdoc(), "abc", "3");',
    'sdfdoc_getobj(null, 1);',
    'obj_getdoc(null);',
    'obj_getdoc(new_sdfdoc());',
    'obj_setstreamdata(new_obj(), "abc", 3.0);',
    'obj_setstreamdata(new_obj(), 5, 3);',
    'obj_getrawstreamlength(new_sdfdoc());',
    'sdfdoc_save(new_sdfdoc(), null, 0, "");',
    'sdfdoc_save(new_sdfdoc(), new_filter(), 0);',
    'sdfdoc_createindirectstream(new_sdfdoc(), null);',
    'sdfdoc_createindirectstream(new_sdfdoc(), new_filterreader(), null);',
    'sdfdoc_createindirectstream(new_sdfdoc(), "abc", 3, null);',
    'sdfdoc_createindirectstream(new_sdfdoc(), new_filterreader(), "abc");',
    'sdfdoc_createindirectstream(new_sdfdoc(), new_filter());',
    'obj_setstreamdata(new_obj(), "abc", 3, null);',
    'obj_setstreamdata(new_obj(), "abc", 3, new_filterreader());',
    'obj_getrawstream(new_sdfdoc(), true);',
    'obj_getrawstream(null, true);',
    'obj_getdecodedstream(new_filter());',
    'obj_write(new_filterwriter(), new_filterwriter());',
    'obj_write(new_obj(), new_filter());',
    'obj_write(new_obj(), null);',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($code) . ' 2>&1');
    if (preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m)) echo $m[1], "\n";
    else echo trim($out), "\n";
}
// A function without overloads given another count warns and returns null.
var_dump(sdfdoc_enablediskcaching(new_sdfdoc()));
--EXPECTF--
No matching function for overloaded 'new_SDFDoc'
No matching function for overloaded 'new_SDFDoc'
Type error in argument 1 of new_SDFDoc. Expected SWIGTYPE_p_korvane__Filters__Filter
No matching function for overloaded 'new_SDFDoc'
this pointer is NULL
Type error in argument 1 of SDFDoc_Close. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
No matching function for overloaded 'SDFDoc_Save'
No matching function for overloaded 'SDFDoc_Save'
No matching function for overloaded 'SDFDoc_Save'
No matching function for overloaded 'SDFDoc_TryLock'
No matching function for overloaded 'SDFDoc_TryLock'
No matching function for overloaded 'SDFDoc_TryLockRead'
Type error in argument 1 of SDFDoc_CreateInternal. Expected SWIGTYPE_p_ptrdiff_t
Type error in argument 1 of SDFDoc_CreateInternal. Expected SWIGTYPE_p_ptrdiff_t
Type error in argument 2 of SDFDoc_mp_doc_set. Expected SWIGTYPE_p_QVX_SDFDoc
Type error in argument 2 of SDFDoc_ImportObj. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of SDFDoc_ImportObjs. Expected SWIGTYPE_p_std__vectorT_korvane__SDF__Obj_t
No matching function for overloaded 'SDFDoc_CreateIndirectString'
No matching function for overloaded 'SDFDoc_CreateIndirectString'
No matching function for overloaded 'SDFDoc_CreateIndirectStream'
No matching function for overloaded 'SDFDoc_CreateIndirectStream'
this pointer is NULL
this pointer is NULL
Type error in argument 1 of Obj_GetDoc. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'Obj_SetStreamData'
No matching function for overloaded 'Obj_SetStreamData'
Type error in argument 1 of Obj_GetRawStreamLength. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of SDFDoc_Save. Expected SWIGTYPE_p_korvane__Filters__Filter
No matching function for overloaded 'SDFDoc_Save'
Type error in argument 2 of SDFDoc_CreateIndirectStream. Expected SWIGTYPE_p_korvane__Filters__FilterReader
Type error in argument 3 of SDFDoc_CreateIndirectStream. Expected SWIGTYPE_p_korvane__Filters__Filter
Type error in argument 4 of SDFDoc_CreateIndirectStream. Expected SWIGTYPE_p_korvane__Filters__Filter
No matching function for overloaded 'SDFDoc_CreateIndirectStream'
No matching function for overloaded 'SDFDoc_CreateIndirectStream'
Type error in argument 4 of Obj_SetStreamData. Expected SWIGTYPE_p_korvane__Filters__Filter
No matching function for overloaded 'Obj_SetStreamData'
Type error in argument 1 of Obj_GetRawStream. Expected SWIGTYPE_p_korvane__SDF__Obj
this pointer is NULL
Type error in argument 1 of Obj_GetDecodedStream. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 1 of Obj_Write. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of Obj_Write. Expected SWIGTYPE_p_korvane__Filters__FilterWriter
Type error in argument 2 of Obj_Write. Expected SWIGTYPE_p_korvane__Filters__FilterWriter

Warning: Wrong parameter count for sdfdoc_enablediskcaching() in %s on line %d
NULL
