--TEST--
filters: type, null and overload errors of filters, readers, encoders and mapped files end the script with their messages
--FILE--
<?php
$setup = '$f = new_filter(); $r = new_filterreader(); $box = filter_m_impl_get($f);';
$cases = array(
    'new_filter(null);',
    'new_filter($box, 1);',
    'new_filter(null, true);',
    'new_filter($f, true);',
    'new_filter(new_rect());',
    'filter_getname(null);',
    'filter_getname(new_rect());',
    'filter_getattachedfilter($r);',
    'filter_attachfilter($f, null);',
    'filter_attachfilter($f, $r);',
    'filter_seek($f, 0, Filter_e_begin);',
    'filter_seek($f, null, Filter_e_begin);',
    'filter_m_impl_set($f, null);',
    'filter_m_impl_set($f, filterreader_m_impl_get($r));',
    'new_filterreader(null);',
    'new_filterreader("x");',
    'new_filterreader($f, $f);',
    'filterreader_read($f, 1);',
    'filterreader_attachfilter($r, null);',
    'filterreader_seek($r, 0, Filter_e_begin);',
    'filterreader_seek($r, null, Filter_e_begin);',
    'filterreader_m_impl_set($r, null);',
    'filterreader_get(null);',
    'new_flateencode(null);',
    'new_flateencode($f, "9");',
    'new_flateencode($f, 9.0);',
    'new_flateencode($f, 9, 256, 1);',
    'new_flateencode();',
    'new_ascii85encode(null, 72);',
    'new_ascii85encode($f, 72, "256");',
    'mappedfile_filesize(null);',
    'mappedfile_filesize($f);',
    'mappedfile_filesize(new_filterreader());',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($setup . $code) . ' 2>&1');
    echo preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m) ? $m[1] : trim($out), "\n";
}
--EXPECT--
Type error in argument 1 of new_Filter. Expected SWIGTYPE_p_korvane__Filters__Filter
No matching function for overloaded 'new_Filter'
Type error in argument 1 of new_Filter. Expected SWIGTYPE_p_QVX_Filter
No matching function for overloaded 'new_Filter'
No matching function for overloaded 'new_Filter'
this pointer is NULL
Type error in argument 1 of Filter_GetName. Expected SWIGTYPE_p_korvane__Filters__Filter
Type error in argument 1 of Filter_GetAttachedFilter. Expected SWIGTYPE_p_korvane__Filters__Filter
Type error in argument 2 of Filter_AttachFilter. Expected SWIGTYPE_p_korvane__Filters__Filter
Type error in argument 2 of Filter_AttachFilter. Expected SWIGTYPE_p_korvane__Filters__Filter
Type error in argument 2 of Filter_Seek. Expected SWIGTYPE_p_ptrdiff_t
Type error in argument 2 of Filter_Seek. Expected SWIGTYPE_p_ptrdiff_t
Type error in argument 2 of Filter_m_impl_set. Expected SWIGTYPE_p_QVX_Filter
Type error in argument 2 of Filter_m_impl_set. Expected SWIGTYPE_p_QVX_Filter
Type error in argument 1 of new_FilterReader. Expected SWIGTYPE_p_korvane__Filters__Filter
No matching function for overloaded 'new_FilterReader'
No matching function for overloaded 'new_FilterReader'
Type error in argument 1 of FilterReader_Read. Expected SWIGTYPE_p_korvane__Filters__FilterReader
Type error in argument 2 of FilterReader_AttachFilter. Expected SWIGTYPE_p_korvane__Filters__Filter
Type error in argument 2 of FilterReader_Seek. Expected SWIGTYPE_p_ptrdiff_t
Type error in argument 2 of FilterReader_Seek. Expected SWIGTYPE_p_ptrdiff_t
Type error in argument 2 of FilterReader_m_impl_set. Expected SWIGTYPE_p_QVX_FilterReader
this pointer is NULL
Type error in argument 1 of new_FlateEncode. Expected SWIGTYPE_p_korvane__Filters__Filter
No matching function for overloaded 'new_FlateEncode'
No matching function for overloaded 'new_FlateEncode'
No matching function for overloaded 'new_FlateEncode'
No matching function for overloaded 'new_FlateEncode'
Type error in argument 1 of new_ASCII85Encode. Expected SWIGTYPE_p_korvane__Filters__Filter
No matching function for overloaded 'new_ASCII85Encode'
this pointer is NULL
Type error in argument 1 of MappedFile_FileSize. Expected SWIGTYPE_p_korvane__Filters__MappedFile
Type error in argument 1 of MappedFile_FileSize. Expected SWIGTYPE_p_korvane__Filters__MappedFile
