--TEST--
PDF documents' signature handlers: a script's handler registered through its clone, found by its identifier, its methods reached by the signing road with the bytes of each step; removal; signatures of a form
--INI--
velmora_host.test=1
--FILE--
<?php
class Signer {
    public static $log = array();
    public static $throw_in = '';
    public static $signature = "sig\0nature";
    public $_cPtr;
    public $role;
    function __construct($role) {
        $this->role = $role;
        $this->_cPtr = new_signaturehandler($this);
    }
    private function note($call) {
        self::$log[] = "$this->role $call";
        if (self::$throw_in === $call) throw new Exception("$call of the $this->role failed", 7);
    }
    function GetName() { $this->note('GetName'); return "Test signer\0after its zero byte"; }
    function AppendData($data) { $this->note('AppendData'); self::$log[] = '  ' . strlen($data) . ' bytes: ' . bin2hex($data); }
    function Reset() { $this->note('Reset'); return 1; }
    function CreateSignature() { $this->note('CreateSignature'); return self::$signature; }
    // A new handler that the script keeps nowhere.
    function c_Clone() { $this->note('c_Clone'); return new Signer('clone of the ' . $this->role); }
}
function show_log() {
    foreach (Signer::$log as $line) echo "  $line\n";
    Signer::$log = array();
}
function sign($doc, $id, $runs) {
    // Identifiers are the core's own; messages show them as <id>.
    try {
        $made = velmora_test_sign($doc, $id, $runs);
        printf("signed by \"%s\": %s\n", $made['name'], bin2hex($made['signature']));
    } catch (Exception $e) {
        echo get_class($e), ': ', str_replace(" $id", ' <id>', $e->getMessage()), "\n";
        if ($e->getPrevious()) echo '  after ', get_class($e->getPrevious()), ' ', $e->getPrevious()->getCode(), ': ', $e->getPrevious()->getMessage(), "\n";
    } catch (Throwable $e) {
        echo get_class($e), ': ', str_replace(" $id", ' <id>', $e->getMessage()), "\n";
        if ($e->getPrevious()) echo '  after ', get_class($e->getPrevious()), ' ', $e->getPrevious()->getCode(), ': ', $e->getPrevious()->getMessage(), "\n";
    }
}

echo "-- registering\n";
$doc = new_pdfdoc();
var_dump(pdfdoc_hassignatures($doc));
$signer = new Signer('original');
$id = pdfdoc_addsignaturehandler($doc, $signer);
$again = pdfdoc_addsignaturehandler($doc, $signer->_cPtr);
var_dump(is_int($id), $id != $again);
show_log();

echo "-- found by its identifier: the clone, borrowed\n";
$found = pdfdoc_getsignaturehandler($doc, $id);
var_dump(get_resource_type($found), swig_VelmoraPHP_get_newobject($found), $found == $signer->_cPtr);
var_dump(pdfdoc_getsignaturehandler($doc, $id + 1000), pdfdoc_getsignaturehandler($doc, -1));
// Neither the script's handler nor the borrowed resource is needed by the document.
$signer = null;
$found = null;

echo "-- signing\n";
sign($doc, $id, array("%PDF\0bytes", ''));
show_log();
sign($doc, $again, array());
show_log();
Signer::$signature = 12;
sign($doc, $id, array('x'));
Signer::$signature = '';
sign($doc, $id, array());
Signer::$log = array();
Signer::$signature = 'sig';

echo "-- removal\n";
pdfdoc_removesignaturehandler($doc, $id);
var_dump(pdfdoc_getsignaturehandler($doc, $id));
sign($doc, $id, array());
try {
    pdfdoc_removesignaturehandler($doc, $id);
} catch (Exception $e) {
    echo $e->getCode(), ' ', str_replace(" $id", ' <id>', $e->getMessage()), "\n";
}
var_dump(get_resource_type(pdfdoc_getsignaturehandler($doc, $again)));
sign($doc, $again, array());
show_log();

echo "-- a handler whose clone is itself\n";
class Self_Signer extends Signer {
    function c_Clone() { self::$log[] = 'c_Clone gives itself'; return $this; }
}
$self = new Self_Signer('self');
$sid = pdfdoc_addsignaturehandler($doc, $self);
sign($doc, $sid, array('s'));
show_log();

echo "-- signatures of a form\n";
$form = pdfdoc_createindirectdict($doc);
obj_put(pdfdoc_getroot($doc), 'AcroForm', $form);
$field = pdfdoc_createindirectdict($doc);
obj_putname($field, 'FT', 'Sig');
obj_pushback(obj_putarray($form, 'Fields'), $field);
var_dump(pdfdoc_hassignatures($doc));
obj_putdict($field, 'V');
var_dump(pdfdoc_hassignatures($doc));
--EXPECT--
-- registering
bool(false)
bool(true)
bool(true)
  original c_Clone
  original c_Clone
-- found by its identifier: the clone, borrowed
string(33) "_p_korvane__SDF__SignatureHandler"
int(0)
bool(false)
NULL
NULL
-- signing
signed by "Test signer": 736967006e6174757265
  clone of the original GetName
  clone of the original Reset
  clone of the original AppendData
    10 bytes: 25504446006279746573
  clone of the original AppendData
    0 bytes: 
  clone of the original CreateSignature
signed by "Test signer": 736967006e6174757265
  clone of the original GetName
  clone of the original Reset
  clone of the original CreateSignature
signed by "Test signer": 3132
signed by "Test signer": 
-- removal
NULL
Error: QVX_TestSign: the document has no signature handler <id>
-3 QVX_PDFDocRemoveSignatureHandler: the document has no signature handler <id>
string(33) "_p_korvane__SDF__SignatureHandler"
signed by "Test signer": 736967
  clone of the original GetName
  clone of the original Reset
  clone of the original CreateSignature
-- a handler whose clone is itself
signed by "Test signer": 736967
  c_Clone gives itself
  self GetName
  self Reset
  self AppendData
    1 bytes: 73
  self CreateSignature
-- signatures of a form
bool(false)
bool(true)
