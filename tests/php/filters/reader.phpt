--TEST--
filters: a filter reader takes bytes, blocks and positions, and keeps its filter alive
--FILE--
<?php
$path = tempnam(sys_get_temp_dir(), 'vlm');
file_put_contents($path, "0123\0\x80\xff789");
$file = new_mappedfile($path);
$reader = new_filterreader($file);
echo get_resource_type($reader), "\n";

// Single bytes: unsigned values; -1 at the end.
printf("peek %d, get %d, get %d\n", filterreader_peek($reader), filterreader_get($reader), filterreader_get($reader));

// Blocks: what is there, zero bytes included; an empty string for count 0.
echo bin2hex(filterreader_read($reader, 5)), "\n";
var_dump(filterreader_read($reader, 0));

// Positions cross as boxes only; a box from tell is a seek target.
$at = filterreader_tell($reader);
printf("%s, owned %d\n", get_resource_type($at), swig_VelmoraPHP_get_newobject($at));
echo bin2hex(filterreader_read($reader, 100)), "\n";
var_dump(filterreader_read($reader, 100), filterreader_get($reader), filterreader_peek($reader));
filterreader_seek($reader, $at, Filter_e_begin);
echo "after seeking back: ", filterreader_read($reader, 2), "\n";
printf("count %d\n", filterreader_count($reader));

// A negative count is refused before anything is read; a huge one gives what there is.
try {
    filterreader_read($reader, -5);
} catch (Exception $e) {
    printf("%s (code %d)\n", $e->getMessage(), $e->getCode());
}
echo "still at: ", filterreader_read($reader, 1), "\n";
filterreader_seek($reader, $at, Filter_e_begin);
echo "a count of 2^40: ", strlen(filterreader_read($reader, 1 << 40)), " bytes\n";

// Seeking outside the data is the core's error.
try {
    filterreader_seek($reader, $at, Filter_e_end);
} catch (Exception $e) {
    printf("%s (code %d)\n", $e->getMessage(), $e->getCode());
}
filterreader_flush($reader);
filterreader_flushall($reader);

// The reader keeps its filter's resource: the script may let go of it first.
unset($file);
filterreader_seek($reader, $at, Filter_e_begin);
echo "after unset: ", filterreader_read($reader, 3), "\n";
$view = filterreader_getattachedfilter($reader);
printf("attached: %s, owns its filter %s, %s\n", get_resource_type($view), var_export(filter_m_owner_get($view), true),
    filter_getname($view));
unset($view);
filterreader_seek($reader, $at, Filter_e_begin);
echo "the reader still reads: ", filterreader_read($reader, 2), "\n";

// Without a filter: a resource for the attached filter all the same.
$empty = new_filterreader();
$none = filterreader_getattachedfilter($empty);
printf("%s, owns %s\n", get_resource_type($none), var_export(filter_m_owner_get($none), true));
try {
    filterreader_get($empty);
} catch (Exception $e) {
    printf("%s (code %d)\n", $e->getMessage(), $e->getCode());
}
filterreader_attachfilter($empty, new_mappedfile($path));
echo "attached later: ", filterreader_read($empty, 4), "\n";

// The core handle comes out in boxes of its own.
$a = filterreader_m_impl_get($reader);
$b = filterreader_m_impl_get($reader);
printf("%s, %s\n", get_resource_type($a), $a === $b ? 'one resource' : 'two resources');
unlink($path);
--EXPECT--
_p_korvane__Filters__FilterReader
peek 48, get 48, get 49
32330080ff
string(0) ""
_p_ptrdiff_t, owned 1
373839
string(0) ""
int(-1)
int(-1)
after seeking back: 78
count 12
count -5 is negative (code -3)
still at: 9
a count of 2^40: 3 bytes
QVX_FilterReaderSeek: seek to past the end of the data (10 bytes): offset 7 from position 10 (code -3)
after unset: 789
attached: _p_korvane__Filters__Filter, owns its filter false, MappedFile
the reader still reads: 78
_p_korvane__Filters__Filter, owns false
QVX_FilterReaderGet: no filter is attached (code -3)
attached later: 0123
_p_QVX_FilterReader, two resources
