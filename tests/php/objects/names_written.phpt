--TEST--
names holding a space, '#', a delimiter or bytes above '~' are written with those bytes as #xx by every writer (full, incremental, linearized, obj_write) and read back with the same bytes, as values and as keys
--INI--
velmora_host.test=1
--FILE--
<?php
$names = array(
    'space' => 'A B', 'hash' => '#', 'A B#(x)' => 'A B#(x)',
    '(' => 'a(b', ')' => 'a)b', '<' => 'a<b', '>' => 'a>b', '[' => 'a[b', ']' => 'a]b',
    '{' => 'a{b', '}' => 'a}b', '/' => 'a/b', '%' => 'a%b',
    'above ~' => "\x80\xe9\xff", 'controls' => "\x01\t\x7f", 'stray #' => 'a#b', '##' => '##', '#20' => '#20',
    'regular' => '!~Az09.-_',
);

// A document of one page whose catalog holds each name under /N0, /N1, ...
// and a dictionary /Keys with each name as a key.
function build($names) {
    $doc = new_sdfdoc();
    $catalog = sdfdoc_createindirectdict($doc);
    obj_putname($catalog, 'Type', 'Catalog');
    obj_put(sdfdoc_gettrailer($doc), 'Root', $catalog);
    $pages = sdfdoc_createindirectdict($doc);
    obj_putname($pages, 'Type', 'Pages');
    obj_putnumber($pages, 'Count', 1);
    obj_put($catalog, 'Pages', $pages);
    $page = sdfdoc_createindirectdict($doc);
    obj_putname($page, 'Type', 'Page');
    obj_put($page, 'Parent', $pages);
    obj_putrect($page, 'MediaBox', 0, 0, 200, 100);
    obj_pushback(obj_putarray($pages, 'Kids'), $page);
    fill($catalog, $names);
    return $doc;
}
function fill($catalog, $names) {
    $keys = obj_putdict($catalog, 'Keys');
    $i = 0;
    foreach ($names as $name) {
        obj_putname($catalog, 'N' . $i++, $name);
        obj_putbool($keys, $name, true);
    }
}
// What differs between the names and what a saved document holds.
function check($bytes, $names) {
    $doc = new_sdfdoc($bytes, strlen($bytes));
    $catalog = obj_findobj(sdfdoc_gettrailer($doc), 'Root');
    $keys = obj_findobj($catalog, 'Keys');
    $wrong = array();
    $i = 0;
    foreach ($names as $label => $name) {
        $o = obj_findobj($catalog, 'N' . $i++);
        if ($o === null || obj_getname($o) !== $name) $wrong[] = "value $label";
        if (obj_findobj($keys, $name) === null) $wrong[] = "key $label";
    }
    $count = 0;
    for ($it = obj_getdictiterator($keys); dictiterator_hasnext($it); dictiterator_next($it)) $count++;
    if ($count !== count($names)) $wrong[] = "$count keys";
    return $wrong ? 'DIFFERENT: ' . implode(', ', $wrong) : 'same';
}

$path = sys_get_temp_dir() . '/vlm-names-' . getmypid() . '.pdf';
$doc = build($names);
// A cross-reference table, so that the objects stand in the file as written.
sdfdoc_save($doc, $path, 0, '%PDF-1.4');
$full = file_get_contents($path);
$streams = sdfdoc_save($doc, 0, '%PDF-1.7');
$linear = sdfdoc_save(build($names), SDFDoc_e_linearized, '%PDF-1.4');
$base = sdfdoc_save(build(array()), 0, '%PDF-1.4');
$again = new_sdfdoc($base, strlen($base));
fill(obj_findobj(sdfdoc_gettrailer($again), 'Root'), $names);
$incremental = sdfdoc_save($again, SDFDoc_e_incremental, '');

// Each name as written: by the full save, and by obj_write.
$sink = new_filter(velmora_test_sink(), true);
$writer = new_filterwriter($sink);
$catalog = obj_findobj(sdfdoc_gettrailer($doc), 'Root');
for ($i = 0; $i < count($names); $i++) {
    obj_write(obj_findobj($catalog, "N$i"), $writer);
    filterwriter_writestring($writer, ' ');
}
filterwriter_flush($writer);
$reader = new_filterreader(filter_createinputiterator($sink));
$alone = explode(' ', trim(filterreader_read($reader, 65536)));
$i = 0;
foreach ($names as $label => $name) {
    preg_match('~/N' . $i . ' (/[^\s/<>\[\]()]*)~', $full, $m);
    $written = isset($m[1]) ? $m[1] : '(missing)';
    printf("%-8s %-22s %s%s\n", $label, $written, $alone[$i] === $written ? 'obj_write the same' : 'obj_write ' . $alone[$i],
        strpos($full, $written . ' true') !== false ? ', the key the same' : ', the key DIFFERENT');
    $i++;
}
printf("full: %s\nobject streams: %s\nincremental: %s\nlinearized: %s\n", check($full, $names),
    check($streams, $names), check($incremental, $names), check($linear, $names));
// Every writer wrote the names in that form.
$forms = array('A#20B#23#28x#29', '#80#E9#FF', 'a#23b');
foreach (array('incremental' => substr($incremental, strlen($base)), 'linearized' => $linear) as $what => $text) {
    $missing = array();
    foreach ($forms as $form) if (stripos($text, "/$form") === false) $missing[] = $form;
    printf("%s written as #xx: %s\n", $what, $missing ? 'NOT ' . implode(' ', $missing) : 'yes');
}
unlink($path);
--EXPECT--
space    /A#20B                 obj_write the same, the key the same
hash     /#23                   obj_write the same, the key the same
A B#(x)  /A#20B#23#28x#29       obj_write the same, the key the same
(        /a#28b                 obj_write the same, the key the same
)        /a#29b                 obj_write the same, the key the same
<        /a#3Cb                 obj_write the same, the key the same
>        /a#3Eb                 obj_write the same, the key the same
[        /a#5Bb                 obj_write the same, the key the same
]        /a#5Db                 obj_write the same, the key the same
{        /a#7Bb                 obj_write the same, the key the same
}        /a#7Db                 obj_write the same, the key the same
/        /a#2Fb                 obj_write the same, the key the same
%        /a#25b                 obj_write the same, the key the same
above ~  /#80#E9#FF             obj_write the same, the key the same
controls /#01#09#7F             obj_write the same, the key the same
stray #  /a#23b                 obj_write the same, the key the same
##       /#23#23                obj_write the same, the key the same
#20      /#2320                 obj_write the same, the key the same
regular  /!~Az09.-_             obj_write the same, the key the same
full: same
object streams: same
incremental: same
linearized: same
incremental written as #xx: yes
linearized written as #xx: yes
