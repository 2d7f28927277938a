--TEST--
filters: chains seen from scripts: attached and source filters, releasing and attaching, input iterators, sizes and counts
--FILE--
<?php
$path = tempnam(sys_get_temp_dir(), 'vlm');
file_put_contents($path, str_repeat('0123456789', 10));
function flag($f) { return var_export(filter_m_owner_get($f), true); }
function show($label, $f) { printf("%s: %s, owner %s\n", $label, filter_getname($f), flag($f)); }

$chain = new_ascii85encode(new_flateencode(new_mappedfile($path)));
show('chain', $chain);
show('attached', filter_getattachedfilter($chain));
show('source', filter_getsourcefilter($chain));
var_dump(filter_getdecodename(filter_getsourcefilter($chain)));

// Every filter_ function takes the subclass types as argument 1.
foreach (array('filter_isinputfilter', 'filter_canseek', 'filter_count', 'filter_getfilepath') as $fn)
    printf("%s: %s\n", $fn, var_export($fn($chain), true) === "'$path'" ? 'the path' : var_export($fn($chain), true));
printf("path of the source: %s\n", filter_getfilepath(filter_getsourcefilter($chain)) === $path ? 'the path' : 'WRONG');

// The flate stage released: owned by its resource now; the chain has none.
$flate = filter_releaseattachedfilter($chain);
show('released', $flate);
$nothing = filter_getattachedfilter($chain);
var_dump(filter_m_owner_get($nothing));
try {
    filter_size($chain);
} catch (Exception $e) {
    printf("%s (code %d)\n", $e->getMessage(), $e->getCode());
}
// Attached again: the chain keeps it, the script's resource is a view.
filter_attachfilter($chain, $flate);
show('attached again', $flate);

// An attach the core refuses releases the filter: its resource is a view of a released filter.
$plain = new_mappedfile($path);
$extra = new_mappedfile($path);
try {
    filter_attachfilter($plain, $extra);
} catch (Exception $e) {
    printf("%s (code %d)\n", $e->getMessage(), $e->getCode());
}
printf("after the failed attach: owner %s\n", flag($extra));
try {
    filter_size($extra);
} catch (Exception $e) {
    printf("%s (code %d)\n", $e->getMessage(), $e->getCode());
}

// An input iterator reads the same data from its start, on its own.
$source = new_mappedfile($path);
filter_consume($source, 5);
$again = filter_createinputiterator($source);
show('iterator', $again);
printf("source at %d with %d ready; iterator with %d ready\n", filter_count($source), filter_size($source),
    filter_size($again));
$r = new_filterreader($again);
echo filterreader_read($r, 12), "\n";

// Counts are set and given back; sizes are what is ready.
printf("setcount gives back %d, count now %d\n", filter_setcount($source, 1000), filter_count($source));
filter_setstreamlength($source, 8);
printf("after setstreamlength(8): %d ready\n", filter_size($source));
try {
    filter_consume($source, 4);
} catch (Exception $e) {
    printf("%s (code %d)\n", $e->getMessage(), $e->getCode());
}
filter_flush($source);
filter_flushall($source);

// Positions in boxes: the box from filter_tell is a seek target; an encoder cannot seek.
$file = new_mappedfile($path);
filter_consume($file, 42);
$at = filter_tell($file);
printf("tell: %s, owned %d\n", get_resource_type($at), swig_VelmoraPHP_get_newobject($at));
try {
    filter_seek($file, $at, Filter_e_end);
} catch (Exception $e) {
    printf("%s (code %d)\n", $e->getMessage(), $e->getCode());
}
filter_seek($file, $at, Filter_e_begin);
echo "back at the box's position: ", filterreader_read(new_filterreader($file), 6), "\n";
printf("constants: begin %d, cur %d, end %d\n", Filter_e_begin, Filter_e_cur, Filter_e_end);
try {
    filter_seek($chain, $at, Filter_e_begin);
} catch (Exception $e) {
    printf("%s (code %d)\n", $e->getMessage(), $e->getCode());
}
unlink($path);
--EXPECT--
chain: ASCII85Encode, owner true
attached: FlateEncode, owner false
source: MappedFile, owner false
NULL
filter_isinputfilter: true
filter_canseek: false
filter_count: 0
filter_getfilepath: ''
path of the source: the path
released: FlateEncode, owner true
bool(false)
QVX_FilterSize: ASCII85Encode has no attached filter (code -3)
attached again: FlateEncode, owner false
QVX_FilterAttachFilter: MappedFile takes no attached filter (code -3)
after the failed attach: owner false
QVX_FilterSize: invalid filter handle (the filter is gone) (code -3)
iterator: MappedFile, owner true
source at 5 with 95 ready; iterator with 100 ready
012345678901
setcount gives back 5, count now 1000
after setstreamlength(8): 3 ready
QVX_FilterConsume: cannot consume 4 bytes: 3 are ready (code -3)
tell: _p_ptrdiff_t, owned 1
QVX_FilterSeek: seek to past the end of the data (100 bytes): offset 42 from position 100 (code -3)
back at the box's position: 234567
constants: begin 0, cur 1, end 2
QVX_FilterSeek: ASCII85Encode cannot seek (code -3)
